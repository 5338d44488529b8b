#include "interface/game_state.h"

int ComputerSide = 1;

// Stand-in until the game-control commands are built.
void ResetGameState() {}
