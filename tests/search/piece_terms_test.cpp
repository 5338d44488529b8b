#include "search/piece_terms.h"

#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace {

using TermOf = int (*)(int colour);

int TermIn(const char* fen, TermOf term, int colour) {
    SetUpPosition(fen);
    PrepareTermInputs();
    return term(colour);
}

struct TermCase {
    const char* what;
    const char* fen;
    TermOf term;
    int colour;
    int score;
};

TEST(PieceTerms, MobilityOutpostsAndOpenFiles) {
    const TermCase cases[] = {
        // b3 and c2: 4 * 2, then 13 off for the edge.
        {"knight in the corner", "7K/8/8/8/8/8/8/N6k w - - 0 1", KnightTermsScore, White, -5},
        // Eight steps, four central; three near the black king, two near the white one.
        {"knight on an outpost defended by a pawn", "4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1",
         KnightTermsScore, White, 4 * (4 + 8) + 3 + 2 + 20},
        {"knight on an outpost without a pawn behind it", "4k3/8/8/3N4/8/4P3/8/4K3 w - - 0 1",
         KnightTermsScore, White, 4 * (4 + 8) + 3 + 2 + 10},
        {"an enemy pawn can chase the knight away (and is weak: +2)",
         "4k3/4p3/8/3N4/4P3/8/8/4K3 w - - 0 1", KnightTermsScore, White, 4 * (4 + 8) + 3 + 2 + 2},
        {"black knight on its outpost", "4k3/8/8/4p3/3n4/8/8/4K3 b - - 0 1", KnightTermsScore,
         Black, 4 * (4 + 8) + 3 + 2 + 20},
        // f1, h1, h3 and the long diagonal f3..a8 (four central), fianchetto beside the king.
        {"fianchettoed bishop", "4k3/8/8/8/8/8/6B1/6K1 w - - 0 1", BishopTermsScore, White,
         4 * (4 + 9) + 1 + 4 + 8},
        {"the same bishop with the king away", "4k3/8/8/8/8/8/6B1/4K3 w - - 0 1", BishopTermsScore,
         White, 4 * (4 + 9) + 1 + 2},
        // f2..f8, e1, g1, h1; f3..f6 central; f6-f8 near g8; f2, f3, e1, g1 near e1.
        {"rook on the open f-file against a king-side king", "q5k1/r7/8/8/8/8/8/Q3KR2 w - - 0 1",
         RookTermsScore, White, 4 * (4 + 10) + 3 + 4 + 40 + 11},
        {"rook on the open f-file, king on the other wing", "q1k5/r7/8/8/8/8/8/Q3KR2 w - - 0 1",
         RookTermsScore, White, 4 * (4 + 10) + 4 + 11},
        {"half-open file, the weak f7 pawn attacked", "q5k1/r4p2/8/8/8/8/8/Q3KR2 w - - 0 1",
         RookTermsScore, White, 4 * (4 + 9) + 2 + 4 + 40 + 5 + 2},
        {"open file with little material left", "6k1/8/8/8/8/8/8/4KR2 w - - 0 1", RookTermsScore,
         White, 4 * (4 + 10) + 3 + 4},
        // a7, c7..h7, b8, b6..b1: 14 squares, e7..h7 near g8.
        {"rook on the seventh, king on the eighth", "6k1/1R6/8/8/8/8/8/4K3 w - - 0 1",
         RookTermsScore, White, 4 * 14 + 4 + 30},
        {"rook on the seventh, king beside it", "8/1R4k1/8/8/8/8/8/4K3 w - - 0 1", RookTermsScore,
         White, 4 * 13 + 3},
        {"rook on the seventh with a pawn to attack", "8/1R4kp/8/8/8/8/8/4K3 w - - 0 1",
         RookTermsScore, White, 4 * 13 + 3 + 30},
    };
    for (const TermCase& c : cases) EXPECT_EQ(TermIn(c.fen, c.term, c.colour), c.score) << c.what;
}

TEST(PieceTerms, SlidersSeeThroughTheirOwnBattery) {
    // Behind its own queen the rook reaches d2..d8; behind a bishop it stops at d2.
    EXPECT_EQ(TermIn("4k3/8/8/8/8/8/3Q4/3RK3 w - - 0 1", RookTermsScore, White),
              4 * (4 + 11) + 3 + 4);
    EXPECT_EQ(TermIn("4k3/8/8/8/8/8/3B4/3RK3 w - - 0 1", RookTermsScore, White), 4 * 5 + 3);
    // A bishop sees through its own queen on a diagonal, not through its own pawn.
    EXPECT_EQ(TermIn("4k3/8/8/8/8/2Q5/1B6/4K3 w - - 0 1", BishopTermsScore, White),
              4 * (4 + 9) + 2 + 2);
    EXPECT_EQ(TermIn("4k3/8/8/8/8/2P5/1B6/4K3 w - - 0 1", BishopTermsScore, White),
              4 * (1 + 4) + 2);
}

TEST(PieceTerms, PairsAndPinnedPieces) {
    // Two bishops on separate diagonals: each one's own score plus 18 for the pair.
    const int b1 = TermIn("4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", BishopTermsScore, White);
    const int h1 = TermIn("4k3/8/8/8/8/8/8/4K2B w - - 0 1", BishopTermsScore, White);
    EXPECT_EQ(TermIn("4k3/8/8/8/8/8/8/1B2K2B w - - 0 1", BishopTermsScore, White), b1 + h1 + 18);

    struct Case {
        const char* what;
        const char* pinned;
        const char* free;  // the pinning piece one file over
        TermOf term;
        int difference;
    };
    const Case cases[] = {
        {"knight", "4k3/8/4n3/8/8/8/8/4R1K1 b - - 0 1", "4k3/8/4n3/8/8/8/8/3R2K1 b - - 0 1",
         KnightTermsScore, -30},
        {"bishop", "4k3/8/4b3/8/8/8/8/4R1K1 b - - 0 1", "4k3/8/4b3/8/8/8/8/3R2K1 b - - 0 1",
         BishopTermsScore, -30},
        {"rook", "4k3/4r3/8/8/8/8/8/4Q1K1 b - - 0 1", "4k3/4r3/8/8/8/8/8/3Q2K1 b - - 0 1",
         RookTermsScore, -50},
        {"queen", "4k3/4q3/8/8/8/8/8/4R1K1 b - - 0 1", "4k3/4q3/8/8/8/8/8/3R2K1 b - - 0 1",
         QueenTermsScore, -90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TermIn(c.pinned, c.term, Black) - TermIn(c.free, c.term, Black), c.difference)
            << c.what;
}

TEST(PieceTerms, RooksAndPassedPawnsOnTheirFile) {
    struct Case {
        const char* what;
        const char* with;     // a passed pawn on the rook's file
        const char* without;  // the same pawn held back by an enemy pawn beside it
        int colour;
        int phase;
        int difference;
    };
    const Case cases[] = {
        {"black rook behind a black passer, early", "5r1k/8/8/8/8/5p2/8/K7 b - - 0 1",
         "5r1k/8/8/8/8/5p2/6P1/K7 b - - 0 1", Black, 2, 6},
        {"white rook in front of a white passer, early", "5R1k/8/5P2/8/8/8/8/K7 w - - 0 1",
         "5R1k/6p1/5P2/8/8/8/8/K7 w - - 0 1", White, 2, 0},
        {"white rook in front of a white passer, late", "5R1k/8/5P2/8/8/8/8/K7 w - - 0 1",
         "5R1k/6p1/5P2/8/8/8/8/K7 w - - 0 1", White, 7, -10},
        {"white rook behind a white passer, late", "k7/8/5P2/8/8/8/8/5R1K w - - 0 1",
         "k7/6p1/5P2/8/8/8/8/5R1K w - - 0 1", White, 7, 6},
        {"black rook in front of a black passer", "k7/8/8/8/8/5p2/8/5r1K b - - 0 1",
         "k7/8/8/8/8/5p2/6P1/5r1K b - - 0 1", Black, 2, -10},
        {"a white rook in front of a black passer loses too", "7k/8/8/8/5p2/8/8/K4R2 w - - 0 1",
         "7k/8/8/8/5p2/6P1/8/K4R2 w - - 0 1", White, 2, -10},
    };
    for (const Case& c : cases) {
        auto score = [&](const char* fen) {
            SetUpPosition(fen);
            PrepareTermInputs();
            Phase = c.phase;
            PawnStructureScore(White);
            PawnStructureScore(Black);
            return RookTermsScore(c.colour);
        };
        EXPECT_EQ(score(c.with) - score(c.without), c.difference) << c.what;
    }
}

TEST(PieceTerms, QueenTerms) {
    // The engine misses its queen; the opponent's missing queen is not its concern.
    SetUpPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    ComputerSide = White;
    EXPECT_EQ(QueenTermsScore(White), -25);
    EXPECT_EQ(QueenTermsScore(Black), 0);
    ComputerSide = Black;
    EXPECT_EQ(QueenTermsScore(White), 0);
    EXPECT_EQ(QueenTermsScore(Black), -25);
    // 25 squares, 9 central, 10 near the black king, 2 near the white one; within two king
    // steps of e8 it earns 12 more.
    EXPECT_EQ(TermIn("4k3/8/4Q3/8/8/8/8/K7 w - - 0 1", QueenTermsScore, White),
              4 * (9 + 25) + 10 + 2 + 12);
    EXPECT_EQ(TermIn("4k3/8/8/4Q3/8/8/8/K7 w - - 0 1", QueenTermsScore, White),
              4 * (11 + 27) + 7 + 3);
}

TEST(PieceTerms, AttacksOnWeakPawns) {
    // The lone d6 pawn is weak (isolated); with e7 beside it, it is not. A piece that hits it
    // earns 2; nothing else changes for the piece.
    struct Case {
        const char* what;
        const char* weak;
        const char* sound;
        TermOf term;
    };
    const Case cases[] = {
        {"knight", "4k3/8/3p4/8/2N5/8/8/4K3 w - - 0 1", "4k3/4p3/3p4/8/2N5/8/8/4K3 w - - 0 1",
         KnightTermsScore},
        {"bishop", "4k3/8/3p4/8/1B6/8/8/4K3 w - - 0 1", "4k3/4p3/3p4/8/1B6/8/8/4K3 w - - 0 1",
         BishopTermsScore},
        {"rook", "4k3/8/3p4/8/8/8/8/3RK3 w - - 0 1", "4k3/4p3/3p4/8/8/8/8/3RK3 w - - 0 1",
         RookTermsScore},
        {"queen", "4k3/8/3p4/8/8/8/8/3QK3 w - - 0 1", "4k3/4p3/3p4/8/8/8/8/3QK3 w - - 0 1",
         QueenTermsScore},
    };
    for (const Case& c : cases) {
        const int weak = TermIn(c.weak, c.term, White);
        ASSERT_EQ(WeakPawns[Black], SquareSetOf({D6})) << c.what;
        const int sound = TermIn(c.sound, c.term, White);
        ASSERT_EQ(WeakPawns[Black], 0u) << c.what;
        EXPECT_EQ(weak - sound, 2) << c.what;
    }
}

}  // namespace
