#include "interface/position_commands.h"

#include "files/epd_position.h"
#include "interface/commands.h"
#include "interface/game_state.h"

// The result of a malformed text is not examined: play goes on with whatever board the
// reader left, which is always a consistent one.
void HandleSetboard() {
    SetBoardFromEpd(CommandWords[1]);
    ClearUnrealEnPassantSquare();
    ResetGameState();
}
