// Static exchange evaluation: what a move wins once both sides have recaptured on its
// target square with their cheapest men. Owner: search/exchange.cpp.
#pragma once

#include "board/board.h"
#include "board/types.h"

// What the move wins before any recapture; its exchange balance is never higher.
inline int FirstCaptureGain(MoveWord move) {
    if (PromotionOf(move)) return MaterialValue[PromotionOf(move)] - MaterialValue[Pawn];
    if (move & EnPassantFlag) return MaterialValue[Pawn];
    return MaterialValue[PieceOnSquare[TargetOf(move)]];
}

// Gain in centipawns for the side whose man stands on the move's source square; the move
// is neither played nor tested for legality.
int ExchangeBalance(MoveWord move);

// Looks behind the man on through, seen from target, and adds a slider found there that
// bears on target to colour's attackers when it is colour's, else to the other attackers.
void RevealHiddenAttacker(int target, int through, int colour, SquareSet& colourAttackers,
                          SquareSet& otherAttackers);
