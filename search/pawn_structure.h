// Pawn structure of one colour, mostly served from the pawn hash table.
// Owner: search/pawn_structure.cpp.
#pragma once

#include <array>

#include "board/types.h"

// Written by the last PawnStructureScore call for that colour; read by the king and piece
// terms, which run after both colours' pawn terms.
extern std::array<SquareSet, 2> PassedPawns;
extern std::array<SquareSet, 2> WeakPawns;  // backward and isolated pawns

// Bonus of a passed pawn by colour and rank index, growing as it nears promotion.
inline constexpr std::array<std::array<int, 8>, 2> PassedPawnRankBonus = {{
    {0, 48, 48, 120, 144, 192, 240, 0},
    {0, 240, 192, 144, 120, 48, 48, 0},
}};

int PawnStructureScore(int colour);
