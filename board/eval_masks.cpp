/*
 * Defines the evaluation's phase and square masks, which stay zero until other code fills them.
 */
#include "board/eval_masks.h"

#include "board/board.h"

int Phase = 0;
std::array<SquareSet, 2> PawnPatternMask = {0, 0};
std::array<SquareSet, 2> HomeHalf = {0, 0};
std::array<SquareSet, 4> CentreRings = {0, 0, 0, 0};
std::array<SquareSet, 2> BoardWing = {0, 0};
SquareSet CentreBox = 0;
SquareSet InnerBoard = 0;
