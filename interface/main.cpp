#include "board/start_position.h"

int main() {
    ResetToStartPosition();
    return 0;
}
