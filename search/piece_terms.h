// Mobility and the terms of each piece kind, for one colour. They read PinnedSet, the
// slider attacks and the pawn sets, so the full evaluation runs them after the attack
// maps, the pin and the pawn terms.
// Owner: search/piece_terms.cpp.
#pragma once

#include "board/eval_masks.h"
#include "board/tables.h"
#include "board/types.h"

int KnightTermsScore(int colour);
int BishopTermsScore(int colour);
int RookTermsScore(int colour);
int QueenTermsScore(int colour);

// Points for the squares a piece or the king reaches: four per square and per central
// square, one per square near either king. Inline, as they run for nearly every piece and
// endgame king scored.
inline int MobilityNear(SquareSet reached, SquareSet ownKingZone, SquareSet enemyKingZone) {
    return 4 * (PopCount64(reached & CentreBox) + PopCount64(reached)) +
           PopCount64(reached & enemyKingZone) + PopCount64(reached & ownKingZone);
}
// The same with the kings' squares, as the king's endgame term reads it.
inline int MobilityTemplate(SquareSet reached, int ownKing, int enemyKing) {
    return MobilityNear(reached, DistanceZone[ownKing][2], DistanceZone[enemyKing][2]);
}
