// Fixed square masks and the game phase read by the evaluation terms.
// The masks are written by the start-position set-up; Phase by PositionScore, the set-up
// and the FEN/EPD reader. Owner: board/eval_masks.cpp.
#pragma once

#include <array>
#include <initializer_list>

#include "board/board.h"
#include "board/types.h"

extern int Phase;  // 8 - total material / 1150: 0 opening .. 8 bare kings
extern std::array<SquareSet, 2> PawnPatternMask;  // {d4, e3, f4} / {d5, e6, f5}
extern std::array<SquareSet, 2> HomeHalf;         // ranks 1-4 / ranks 5-8
extern std::array<SquareSet, 4> CentreRings;      // [3]: the 28 edge squares
extern std::array<SquareSet, 2> BoardWing;        // [0] files e-h, [1] files a-d
extern SquareSet CentreBox;                       // c3..f6
extern SquareSet InnerBoard;                      // b2..g7

// The set of the squares listed.
constexpr SquareSet SquareSetOf(std::initializer_list<int> squares) {
    SquareSet set = 0;
    for (int square : squares) set |= SquareSet{1} << (63 - square);
    return set;
}

// The same squares seen from Black: mirrored top to bottom.
constexpr SquareSet MirroredFor(int colour, SquareSet set) {
    return colour == White ? set : __builtin_bswap64(set);
}

// Highest-numbered square of a non-empty set (its least significant bit).
inline int LastSquareOf(SquareSet set) {
    return 63 - __builtin_ctzll(set);
}

// Visits the squares of a set in ascending order, a1 first.
template <typename Visit>
void ForEachSquare(SquareSet set, Visit visit) {
    while (set) {
        const int square = __builtin_clzll(set);
        visit(square);
        set &= ~(SquareSet{1} << (63 - square));
    }
}

// Phase for the current material.
inline int PhaseFromMaterial() {
    return 8 - (Board.material[White] + Board.material[Black]) / 1150;
}
// Phase as an index of the tables it drives: promoted pieces set up by hand can push the
// material so high that Phase falls below 0, which counts as the opening.
inline int PhaseIndex(int phase) {
    return phase < 0 ? 0 : phase;
}

// Ranks seen from each colour (index 0 = rank 1).
constexpr std::array<int, 2> SixthRankOf = {5, 2};
constexpr std::array<int, 2> SeventhRankOf = {6, 1};
constexpr std::array<int, 2> EighthRankOf = {7, 0};

constexpr SquareSet RankSet(int rank) {
    return SquareSet{0xFF} << (56 - 8 * rank);
}
constexpr std::array<SquareSet, 2> SeventhRankMask = {RankSet(6), RankSet(1)};
constexpr std::array<SquareSet, 2> EighthRankMask = {RankSet(7), RankSet(0)};

// Squares whose file plus rank index is odd (b1, d1, ..., a2, ...), and the others.
constexpr SquareSet LightSquares = 0x55aa55aa55aa55aa;
constexpr SquareSet DarkSquares = 0xaa55aa55aa55aa55;
