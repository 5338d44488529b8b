// Fixed square masks and the game phase read by the evaluation terms.
// The masks are written by the start-position set-up; Phase by PositionScore, the set-up
// and the FEN/EPD reader. Owner: search/eval_masks.cpp.
#pragma once

#include <array>

#include "board/types.h"

extern int Phase;  // 8 - total material / 1150: 0 opening .. 8 bare kings
extern std::array<SquareSet, 2> PawnPatternMask;  // {d4, e3, f4} / {d5, e6, f5}
extern std::array<SquareSet, 2> HomeHalf;         // ranks 1-4 / ranks 5-8
extern std::array<SquareSet, 4> CentreRings;      // [3]: the 28 edge squares
extern std::array<SquareSet, 2> BoardWing;        // [0] files e-h, [1] files a-d
extern SquareSet CentreBox;                       // c3..f6
extern SquareSet InnerBoard;                      // b2..g7

// Phase for the current material.
int PhaseFromMaterial();
