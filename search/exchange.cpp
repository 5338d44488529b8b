#include "search/exchange.h"

#include <algorithm>
#include <array>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/tables.h"

namespace {

// Men that can hide a slider behind them on the line to the target square.
constexpr std::array<int, 7> RevealsXray = {0, 1, 0, 1, 1, 1, 0};

// Every man on the board can take part once, and "setboard" accepts any number of men.
constexpr int MaxExchangeLength = 64;

// The men of both colours that capture onto target; lineSliders gets the sliders of both
// colours on target's lines of their kind, blocked or not. A slider on target would reach
// every square from which a slider of its kind reaches target.
SquareSet AttackersOf(int target, SquareSet& lineSliders) {
    const auto& white = Board.pieceSets[White];
    const auto& black = Board.pieceSets[Black];
    const SquareSet diagonal = white[Bishop] | white[Queen] | black[Bishop] | black[Queen];
    const SquareSet straight = white[Rook] | white[Queen] | black[Rook] | black[Queen];
    // A line that no slider of either colour stands on needs no lookup.
    SquareSet attackers =
        (white[Pawn] & EmptyBoardAttacks[PawnAttackRow[Black]][target]) |
        (black[Pawn] & EmptyBoardAttacks[PawnAttackRow[White]][target]) |
        ((white[Knight] | black[Knight]) & EmptyBoardAttacks[Knight][target]) |
        ((white[King] | black[King]) & EmptyBoardAttacks[King][target]);
    const SquareSet diagonalLine = diagonal & EmptyBoardAttacks[Bishop][target];
    const SquareSet straightLine = straight & EmptyBoardAttacks[Rook][target];
    if (diagonalLine) attackers |= diagonal & BishopAttacks(target);
    if (straightLine) attackers |= straight & RookAttacks(target);
    lineSliders = diagonalLine | straightLine;
    return attackers;
}

// The cheapest man of colour in a non-empty set of its attackers: lowest piece code, then
// lowest square. Every code is looked at, dearest first, so the choice needs no branch.
int LeastValuableAttacker(int colour, SquareSet attackers) {
    const auto& men = Board.pieceSets[colour];
    SquareSet cheapest = attackers & men[King];
#pragma GCC unroll 5
    for (int code = Queen; code >= Pawn; --code) {
        const SquareSet kind = attackers & men[code];
        if (kind) cheapest = kind;
    }
    return FirstSquareOf(cheapest);
}

// The man nearest beyond through, seen from target, when it is a slider that bears on
// target along that line; otherwise none.
SquareSet HiddenAttackerBehind(int target, int through) {
    const int direction = LineDirection[target][through];
    if (direction < 0) return 0;
    const SquareSet beyond = DirectionRays[through][direction] & Board.occupied;
    if (!beyond) return 0;
    const int square = target < through ? FirstSquareOf(beyond) : LastSquareOf(beyond);
    const int piece = PieceOnSquare[square];
    const bool bearsOnTarget = piece == Queen || piece == (direction < 4 ? Bishop : Rook);
    return bearsOnTarget ? SquareBit[square] : 0;
}

}  // namespace

void RevealHiddenAttacker(int target, int through, int colour, SquareSet& colourAttackers,
                          SquareSet& otherAttackers) {
    const SquareSet hidden = HiddenAttackerBehind(target, through);
    if (Board.colourSets[colour] & hidden)
        colourAttackers |= hidden;
    else
        otherAttackers |= hidden;
}

int ExchangeBalance(MoveWord move) {
    const int from = SourceOf(move);
    const int to = TargetOf(move);
    const int side = (Board.colourSets[White] & SquareBit[from]) ? White : Black;
    const int other = side ^ 1;
    // The men of both colours still to capture; a revealed man joins the men of its colour.
    SquareSet lineSliders;
    SquareSet attackers = AttackersOf(to, lineSliders);
    // Only a slider blocked from the start can be revealed: without one, none is looked for.
    const bool mayReveal = lineSliders & ~attackers;
    attackers &= SquareClear[from];
    if (mayReveal && RevealsXray[PieceOnSquare[from]]) attackers |= HiddenAttackerBehind(to, from);

    std::array<int, MaxExchangeLength> gain;
    gain[0] = FirstCaptureGain(move);
    // Value of the man now on the target square.
    int standing = PromotionOf(move)         ? MaterialValue[PromotionOf(move)]
                   : (move & EnPassantFlag) ? MaterialValue[Pawn]
                                            : MaterialValue[PieceOnSquare[from]];

    int n = 1;
    for (int capturer = other; n < MaxExchangeLength; capturer ^= 1, ++n) {
        const SquareSet own = attackers & Board.colourSets[capturer];
        if (!own) break;
        const int square = LeastValuableAttacker(capturer, own);
        attackers &= SquareClear[square];
        const int piece = PieceOnSquare[square];
        if (mayReveal && RevealsXray[piece]) attackers |= HiddenAttackerBehind(to, square);
        gain[n] = capturer == other ? gain[n - 1] - standing : gain[n - 1] + standing;
        standing = MaterialValue[piece];
    }

    // Either side may stop capturing when going on would cost it.
    for (int i = n - 1; i >= 1; --i)
        gain[i - 1] = (i & 1) ? std::min(gain[i - 1], gain[i]) : std::max(gain[i - 1], gain[i]);
    return gain[0];
}
