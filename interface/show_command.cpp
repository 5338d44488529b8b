#include "interface/show_command.h"

// Stand-in until the command loop lands: "show" prints nothing yet.
void HandleShow() {}
void PrintGeneratedMoves() {}
void PrintGameHistory() {}
void PrintBitboardGrid(SquareSet) {}
