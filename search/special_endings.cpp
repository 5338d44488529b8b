#include "search/special_endings.h"

#include <array>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/tables.h"
#include "search/king_safety.h"
#include "search/pawn_structure.h"
#include "search/search_state.h"

namespace {

// 70 on the a8-h1 diagonal, 10 less per diagonal step towards a1 and h8.
constexpr std::array<int, 64> MateCornerTable = [] {
    std::array<int, 64> table{};
    for (int square = 0; square < 64; ++square) {
        const int offDiagonal = FileOf(square) + RankOf(square) - 7;
        table[square] = 70 - 10 * (offDiagonal < 0 ? -offDiagonal : offDiagonal);
    }
    return table;
}();

constexpr int LoneMinorMaterial = 550;  // below a rook nothing can be forced
constexpr int BishopKnightMaterial = 700;

// Material plus a value v judged from the winner's view, for the side to move.
int FromWinnersView(int side, int bare, int v) {
    const int balance = Board.material[side] - Board.material[side ^ 1];
    return side == bare ? balance - v : balance + v;
}

}  // namespace

int BareKingScore(int side, int bare) {
    const int winner = bare ^ 1;
    const auto& men = Board.pieceSets[winner];
    // A lone minor piece (or nothing) cannot mate: a dead draw must not look like a win.
    if (Board.material[winner] < LoneMinorMaterial) return DrawScore;
    if (Board.material[winner] == BishopKnightMaterial && PopCount64(men[Bishop]) == 1 &&
        PopCount64(men[Knight]) == 1)
        return BishopKnightMateScore(side, bare);
    const int bareKing = Board.kingSquare[bare];
    // The stronger side wants its king close and the bare king on the edge.
    const int v =
        150 - 6 * FileRankDistance[Board.kingSquare[winner]][bareKing] - CentreBonus[bareKing];
    return FromWinnersView(side, bare, v);
}

int BishopKnightMateScore(int side, int bare) {
    const int winner = bare ^ 1;
    const auto& men = Board.pieceSets[winner];
    const int bareKing = Board.kingSquare[bare];
    const int winnerKing = Board.kingSquare[winner];
    // Mate comes only in a corner of the bishop's colour: drive the king there.
    const int corner = (men[Bishop] & LightSquares) ? bareKing ^ 7 : bareKing;
    int v = 300 - 6 * FileRankDistance[winnerKing][bareKing] - MateCornerTable[corner] -
            CentreBonus[bareKing] - FileRankDistance[FirstSquareOf(men[Knight])][bareKing] -
            FileRankDistance[FirstSquareOf(men[Bishop])][bareKing];
    if (CentreBox & SquareBit[winnerKing]) v += 20;
    return FromWinnersView(side, bare, v);
}

int KingPawnKingScore(int side) {
    const int pawnSide = Board.pieceSets[White][Pawn] ? White : Black;
    const int pawn = FirstSquareOf(Board.pieceSets[pawnSide][Pawn]);
    const int r = RankOf(pawn);
    const int f = FileOf(pawn);
    const int attackingKing = Board.kingSquare[pawnSide];
    const int defendingKing = Board.kingSquare[pawnSide ^ 1];
    const int kr = RankOf(attackingKing);
    const int dr = RankOf(defendingKing);
    const bool pawnSideToMove = side == pawnSide;

    const int relativeKingRank = pawnSide == White ? kr : 7 - kr;
    const int g = 100 + 4 * relativeKingRank + 2 * PassedPawnRankBonus[pawnSide][r];
    const int win = pawnSideToMove ? g : -g;

    // The square: a king outside it cannot catch the pawn.
    const SquareSet zone = PawnRaceZone[pawnSide][pawn];
    if (!(zone & SquareBit[defendingKing])) {
        if (!(EmptyBoardAttacks[King][defendingKing] & zone)) return win;
        if (pawnSideToMove) return g;
    }
    if (f == 0 || f == 7) return DrawScore;
    const int kingFileGap = FileOf(attackingKing) - f;
    if (kingFileGap < -1 || kingFileGap > 1) return DrawScore;

    // Ranks counted from the pawn's side: up for White, down for Black.
    const int up = pawnSide == White ? 1 : -1;
    const int twoInFront = attackingKing + 16 * up;
    const int o = (dr - r) * up;  // how far the defending king stands in front of the pawn
    const int fifthRank = pawnSide == White ? 5 : 2;
    const int seventhRank = pawnSide == White ? 6 : 1;

    if (kr == r + 2 * up) return win;
    if (kr == r + up) {
        if (kr == fifthRank) return win;
        const bool behindFifth = pawnSide == White ? kr <= 4 : kr >= 3;
        if (!behindFifth) return DrawScore;
        if (defendingKing == twoInFront) return pawnSideToMove ? DrawScore : -g;
        return win;
    }
    if (kr == r) {
        if (o < 2 || o > 4) {
            if (pawnSideToMove) return g;
            if (o <= 0 || o > 5) return -g;
        }
        if (r != fifthRank) return DrawScore;
        if (defendingKing == twoInFront) return DrawScore;
        return pawnSideToMove ? g : DrawScore;
    }
    if (r == seventhRank && kr == r - up) {
        if (defendingKing == pawn + 8 * up)
            return defendingKing == twoInFront && pawnSideToMove ? g : DrawScore;
        return pawnSideToMove ? g : DrawScore;
    }
    return DrawScore;
}
