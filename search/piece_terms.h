// Mobility and the terms of each piece kind, for one colour. They read PinnedSet, the
// slider attacks and the pawn sets, so the full evaluation runs them after the attack
// maps, the pin and the pawn terms.
// Owner: search/piece_terms.cpp.
#pragma once

#include "board/types.h"

int KnightTermsScore(int colour);
int BishopTermsScore(int colour);
int RookTermsScore(int colour);
int QueenTermsScore(int colour);

// Points for the squares a piece or the king reaches: four per square and per central
// square, one per square near either king. The king's endgame term shares it.
int MobilityTemplate(SquareSet reached, int ownKing, int enemyKing);
