/*
 * Decides whether one move word is pseudo-legal in the current position without generating a list.
 * MoveFitsPosition first rejects words whose source, target or flags cannot fit, then sends pawns
 * to PawnMoveFits and king moves longer than a step to CastlingFits; other men need only table
 * lookups. Global board state is read and never changed.
 */
#include <initializer_list>

#include "board/board.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/tables.h"

namespace {

// Square 0 is the top bit: F1 and G1, squares 5 and 6, set bits 58 and 57. Computing the bits here
// lets CastleRules be constexpr.
constexpr SquareSet SetOf(std::initializer_list<int> squares) {
    SquareSet set = 0;
    for (int s : squares) set |= 1ULL << (63 - s);
    return set;
}

struct CastleRule {
    int colour, from, to, right;
    // On the queen side this includes the b-file square, which the king never touches but the rook
    // must pass.
    SquareSet must_be_empty;
    int unattacked[2];  // the king's square and the square it crosses
};

constexpr CastleRule CastleRules[4] = {
    {White, E1, G1, WhiteKingSideCastle, SetOf({F1, G1}), {E1, F1}},
    {White, E1, C1, WhiteQueenSideCastle, SetOf({D1, C1, B1}), {E1, D1}},
    {Black, E8, G8, BlackKingSideCastle, SetOf({F8, G8}), {E8, F8}},
    {Black, E8, C8, BlackQueenSideCastle, SetOf({D8, C8, B8}), {E8, D8}},
};

// The king's target is not tested here: the caller's legality test after playing does it.
bool CastlingFits(int side, int from, int to) {
    for (const CastleRule& rule : CastleRules) {
        if (rule.colour != side || rule.from != from || rule.to != to) continue;
        if (!(Board.castleRights & rule.right)) return false;
        if (Board.occupied & rule.must_be_empty) return false;
        for (int square : rule.unattacked) {
            if (SquareAttackedBy(square, side ^ 1)) return false;
        }
        return true;
    }
    return false;
}

bool PawnMoveFits(MoveWord move, int side, int from, int to) {
    SquareSet capture_targets = Board.colourSets[side ^ 1];
    // En passant counts only when the word carries the flag; without it a diagonal step onto that
    // empty square is refused.
    if ((move & EnPassantFlag) && Board.epSquare >= 0) capture_targets |= SquareBit[Board.epSquare];
    const int forward = side == White ? 8 : -8;
    const SquareSet start_rank = side == White ? RankMask[1] : RankMask[6];
    const bool capture = (EmptyBoardAttacks[PawnAttackRow[side]][from] & SquareBit[to]) &&
                         (capture_targets & SquareBit[to]);
    if (!capture) {
        if (to == from + forward) {
            if (Board.occupied & SquareBit[to]) return false;
        } else if (to == from + 2 * forward) {
            // The path includes the target, so e2-e4 needs both e3 and e4 empty.
            if (!(start_rank & SquareBit[from]) || (PathTable[from][to] & Board.occupied)) {
                return false;
            }
        } else {
            return false;
        }
    }
    const bool last_rank = side == White ? to >= 56 : to <= 7;
    // A pawn reaching the last rank without a promotion piece fails, and so does a promotion
    // anywhere else.
    return (PromotionOf(move) != Empty) == last_rank;
}

}  // namespace

int MoveFitsPosition(MoveWord move) {
    const int from = SourceOf(move), to = TargetOf(move);
    const int piece = PieceOnSquare[from];
    const int side = Board.sideToMove;
    if (piece == Empty) return 0;
    if (!(Board.colourSets[side] & SquareBit[from]) || (Board.colourSets[side] & SquareBit[to])) {
        return 0;
    }
    if ((PromotionOf(move) != Empty || (move & EnPassantFlag)) && piece != Pawn) return 0;
    if ((move & EnPassantFlag) && to != Board.epSquare) return 0;
    if ((move & CastleFlag) && piece != King) return 0;

    switch (piece) {
        case Pawn:
            return PawnMoveFits(move, side, from, to);
        case King:
            if (EmptyBoardAttacks[King][from] & SquareBit[to]) return 1;
            return CastlingFits(side, from, to);
        default:
            if (!(EmptyBoardAttacks[piece][from] & SquareBit[to])) return 0;
            // A man on the target is an enemy to capture, since own men were refused above, so
            // only the squares before it can block.
            if (IsSlider[piece] && (PathTable[from][to] & SquareClear[to] & Board.occupied)) return 0;
            return 1;
    }
}
