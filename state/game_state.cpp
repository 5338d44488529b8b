/*
 * Both values are constant-initialized, so they hold before main begins.
 */
#include "state/game_state.h"

int ComputerSide = 1;
int MovesOutOfBook = 0;
