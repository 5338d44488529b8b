#include "search/pawn_structure.h"

std::array<SquareSet, 2> PassedPawns = {0, 0};
std::array<SquareSet, 2> WeakPawns = {0, 0};

// Stand-in until the pawn terms are built.
int PawnStructureScore(int) { return 0; }
