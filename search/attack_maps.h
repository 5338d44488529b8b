// Which squares each side attacks, which men are pinned and which pieces hang.
// Owner: search/attack_maps.cpp.
#pragma once

#include <array>

#include "board/types.h"

// [colour][piece code]: squares attacked by that colour's men of that code (no x-rays);
// [colour][0] is the union of the six.
extern std::array<std::array<SquareSet, 7>, 2> AttackMaps;
// [square]: squares attacked by the bishop, rook or queen there (no x-rays); the entries of
// other squares are left from earlier positions.
extern std::array<SquareSet, 64> SliderAttacks;
extern SquareSet PinnedSet;           // men of either colour pinned against a worthy target
extern std::array<int, 2> HungCount;  // hung pieces per colour, plus one when in check

void BuildAttackMaps();
// Needs AttackMaps (and SliderAttacks) of the current position.
void CollectPinnedPieces(SquareSet& out);
// Needs AttackMaps of the current position; also stores the count in HungCount[colour].
int CountHungPieces(int colour);
