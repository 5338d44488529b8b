// King safety, king activity and development of one colour. Owner: search/king_safety.cpp.
#pragma once

#include <array>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/history.h"

// Centralisation per square (a1 first): 0 in the corners up to 48 on the centre squares.
inline constexpr std::array<int, 64> CentreBonus = {
    0,  6,  12, 18, 18, 12, 6,  0,   //
    6,  12, 18, 24, 24, 18, 12, 6,   //
    12, 18, 24, 32, 32, 24, 18, 12,  //
    18, 24, 32, 48, 48, 32, 24, 18,  //
    18, 24, 32, 48, 48, 32, 24, 18,  //
    12, 18, 24, 32, 32, 24, 18, 12,  //
    6,  12, 18, 24, 24, 18, 12, 6,   //
    0,  6,  12, 18, 18, 12, 6,  0,   //
};

int KingTermsScore(int colour);
// KingTermsScore of the side less that of the other colour, as the evaluation adds them.
int KingTermsBalance(int side);

constexpr SquareSet WingFiles = 0xC3C3C3C3C3C3C3C3;  // files a, b, g and h
constexpr std::array<SquareSet, 2> KnightHomeSquares = {SquareSetOf({B1, G1}),
                                                        SquareSetOf({B8, G8})};
constexpr std::array<SquareSet, 2> BishopHomeSquares = {SquareSetOf({C1, F1}),
                                                        SquareSetOf({C8, F8})};

// 0 or negative. Inline: the evaluation runs it for both colours nearly every time.
inline int DevelopmentScore(int colour) {
    const auto& men = Board.pieceSets[colour];
    int score = -8 * PopCount64((men[Knight] & KnightHomeSquares[colour]) |
                                (men[Bishop] & BishopHomeSquares[colour]));
    if (Board.hasCastled[colour] || GamePly >= 38) return score;

    // Until castling, early moves of the king, rooks, queen and wing pawns cost time.
    score -= 8;
    const SquareSet once = MovedMen.once, twice = MovedMen.twice;
    if (MoveCountOnSquare[Board.kingSquare[colour]] > 0) score -= 20;
    score -= 20 * PopCount64(men[Rook] & once);
    // Of several queens only the first counts.
    if (men[Queen] && MoveCountOnSquare[FirstSquareOf(men[Queen])] > 0) score -= 40;
    score -= 7 * PopCount64((men[Knight] | men[Bishop]) & twice);
    score -= 6 * PopCount64(men[Pawn] & ((WingFiles & once) | (~WingFiles & twice)));
    return score;
}
