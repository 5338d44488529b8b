#include "search/king_safety.h"

#include <gtest/gtest.h>

#include "board/history.h"
#include "eval_test_support.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

int KingScore(const char* fen, int colour, int phase) {
    SetUpPosition(fen);
    Phase = phase;
    PawnStructureScore(White);
    PawnStructureScore(Black);
    return KingTermsScore(colour);
}

TEST(KingTermsScore, StartPosition) {
    SetUpPosition(StartFen);
    ASSERT_EQ(Phase, 1);
    // Corner and centre blend 16, shelter d2-e2-f2 +5, castling shelter b2-c2-d2 +5.
    EXPECT_EQ(KingTermsScore(White), 26);
    EXPECT_EQ(KingTermsScore(Black), 26);
    // A phase below 0 (promoted pieces) scales like the opening: (7*16 - 18) / 6 + 10 = 25.
    Phase = -1;
    EXPECT_EQ(KingTermsScore(White), 25 * 7 / 8);
}

TEST(KingTermsScore, ShelterOnBothWings) {
    struct Case {
        const char* what;
        const char* intact;
        const char* broken;
        int castled;     // hasCastled for White
        int difference;  // broken minus intact
    };
    const Case cases[] = {
        {"castled short, h-pawn pushed: shelter and castled pawns",
         "r1bq1rk1/pppppppp/2n2n2/8/8/2N2N2/PPPPPPPP/R1BQ1RK1 w - - 0 1",
         "r1bq1rk1/pppppppp/2n2n2/8/8/2N2N1P/PPPPPPP1/R1BQ1RK1 w - - 0 1", 1, -5 - 20},
        {"king on g1 without castling, h-pawn pushed: shelter only",
         "r1bq1rk1/pppppppp/2n2n2/8/8/2N2N2/PPPPPPPP/R1BQ1RK1 w - - 0 1",
         "r1bq1rk1/pppppppp/2n2n2/8/8/2N2N1P/PPPPPPP1/R1BQ1RK1 w - - 0 1", 0, -5},
        {"castled long, a-pawn pushed",
         "r1bq1rk1/pppppppp/2n2n2/8/8/2N2N2/PPPPPPPP/2KRQB1R w - - 0 1",
         "r1bq1rk1/pppppppp/2n2n2/8/8/P1N2N2/1PPPPPPP/2KRQB1R w - - 0 1", 1, -20},
        {"king on c1 without castling, a-pawn pushed",
         "r1bq1rk1/pppppppp/2n2n2/8/8/2N2N2/PPPPPPPP/2KRQB1R w - - 0 1",
         "r1bq1rk1/pppppppp/2n2n2/8/8/P1N2N2/1PPPPPPP/2KRQB1R w - - 0 1", 0, 0},
        {"lever against b3 on the queen side",
         "r1bq1rk1/pppppppp/2n2n2/8/8/1PN2N2/P1PPPPPP/2KRQB1R w - - 0 1",
         "r1bq1rk1/pp1ppppp/2n2n2/2p5/8/1PN2N2/P1PPPPPP/2KRQB1R w - - 0 1", 0, -13},
        {"lever against g3 on the king side",
         "1kr2b1r/pppqpppp/2n2n2/8/8/2N2NP1/PPPPPP1P/R1BQ1RK1 w - - 0 1",
         "1kr2b1r/pppqppp1/2n2n2/7p/8/2N2NP1/PPPPPP1P/R1BQ1RK1 w - - 0 1", 0, -13},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.intact);
        Board.hasCastled[White] = static_cast<std::int16_t>(c.castled);
        const int intact = KingTermsScore(White);
        SetUpPosition(c.broken);
        Board.hasCastled[White] = static_cast<std::int16_t>(c.castled);
        EXPECT_EQ(KingTermsScore(White) - intact, c.difference) << c.what;
    }
}

TEST(KingTermsScore, OpenFilesAtTheKing) {
    // The king's file and, for a king on e1, the f-file beside it; each without own pawns
    // costs 10, without enemy pawns 6. Removing a shelter pawn also costs its shield bonus.
    struct Case {
        const char* what;
        const char* fen;
        int difference;
    };
    const Case cases[] = {
        {"no d-pawns: shelter only", "rnbqkbnr/ppp1pppp/8/8/8/8/PPP1PPPP/RNBQKBNR w KQkq - 0 1",
         -5 - 5},
        {"no e-pawns", "rnbqkbnr/pppp1ppp/8/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1", -16 - 5},
        {"no f-pawns", "rnbqkbnr/ppppp1pp/8/8/8/8/PPPPP1PP/RNBQKBNR w KQkq - 0 1", -16 - 5},
        {"only the black f-pawn gone", "rnbqkbnr/ppppp1pp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         -6},
    };
    SetUpPosition(StartFen);
    const int start = KingTermsScore(White);
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(KingTermsScore(White) - start, c.difference) << c.what;
    }
}

TEST(KingTermsScore, TermsForTheEnginesOwnKing) {
    // No h-pawns while White keeps queen and rook: the engine's king on g8 is in danger.
    const char* open = "r1bq1rk1/ppppppp1/2n2n2/8/8/2N2N2/PPPPPPP1/R1BQ1RK1 w - - 0 1";
    SetUpPosition(open);
    ComputerSide = White;
    const int asOpponent = KingTermsScore(Black);
    ComputerSide = Black;
    EXPECT_EQ(KingTermsScore(Black) - asOpponent, -600);

    // A rook shut in beside the king, and a missing g-pawn with f-pawn at home.
    const char* shutIn = "rnbq1k1r/pppppp1p/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1";
    SetUpPosition(shutIn);
    ComputerSide = White;
    const int other = KingTermsScore(Black);
    ComputerSide = Black;
    EXPECT_EQ(KingTermsScore(Black) - other, -10 - 30);
}

TEST(KingTermsScore, EnemyMenNearTheKing) {
    // Two black knights in White's king-side half, defended by nothing but pawns and king.
    const char* calm = "r1bqkb1r/pppppppp/2n2n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1";
    const char* raid = "r1bqkb1r/pppppppp/8/8/6n1/5N1n/PPPPPPPP/RNBQKB1R w KQkq - 0 1";
    // Two attackers on the king's wing (files e-h, ranks 1-4) against three defenders: the
    // f3 knight, the f1 bishop and the h1 rook.
    EXPECT_EQ(KingScore(raid, White, 1) - KingScore(calm, White, 1), 0);
    const char* bareWing = "r1bqkb1r/pppppppp/8/8/6n1/7n/PPPPPPPP/RNBQK3 w Qkq - 0 1";
    const char* bareWingCalm = "r1bqkb1r/pppppppp/2n2n2/8/8/8/PPPPPPPP/RNBQK3 w Qkq - 0 1";
    EXPECT_EQ(KingScore(bareWing, White, 1) - KingScore(bareWingCalm, White, 1), -2 * 50);
}

TEST(KingTermsScore, EndgameKingSeeksThePawns) {
    // White pawns are judged by the square in front of them, ten points a step; black pawns
    // by their own square, one point a step.
    EXPECT_EQ(KingScore("4k3/8/P7/8/8/8/8/4K3 w - - 0 1", White, 7) -
                  KingScore("4k3/8/8/P7/8/8/8/4K3 w - - 0 1", White, 7),
              -10);
    EXPECT_EQ(KingScore("4k3/8/p7/8/8/8/8/4K3 w - - 0 1", White, 7) -
                  KingScore("4k3/8/8/p7/8/8/8/4K3 w - - 0 1", White, 7),
              -1);
    // A white pawn set up on its last rank has no square in front: it is left out.
    EXPECT_EQ(KingScore("P3k3/8/8/8/8/8/8/4K3 w - - 0 1", White, 7),
              KingScore("4k3/8/8/8/8/8/8/4K3 w - - 0 1", White, 7));
    // Bare kings on e1 and e8: centre 18, template 4 * 5 + 0 + 5 = 25.
    EXPECT_EQ(KingScore("4k3/8/8/8/8/8/8/4K3 w - - 0 1", White, 8), 18 + 25);
}

TEST(KingTermsScore, BackRank) {
    // From phase 4 a king behind an unbroken pawn row loses 40. In the endgame the h2 pawn
    // also costs 10 less than an h3 pawn (its front square is nearer the king).
    const char* row = "6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1";
    const char* luft = "6k1/5ppp/8/8/8/7P/5PP1/6K1 w - - 0 1";
    EXPECT_EQ(KingScore(row, White, 6) - KingScore(luft, White, 6), -40 + 10);
    EXPECT_EQ(
        KingScore(row, Black, 6) - KingScore("6k1/5pp1/7p/8/8/8/5PPP/6K1 w - - 0 1", Black, 6),
        -40 + 1);
}

TEST(DevelopmentScore, MinorsAtHomeAndEarlyMoves) {
    struct Case {
        const char* what;
        const char* fen;
        int white;
    };
    const Case cases[] = {
        {"start", StartFen, -40},
        {"centre pawn moved once", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
         -40},
        {"wing pawn moved", "rnbqkbnr/pppppppp/8/8/P7/8/1PPPPPPP/RNBQKBNR b KQkq - 0 1", -46},
        {"knight out", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 0 1", -32},
        {"queen out", "rnbqkbnr/pppppppp/8/8/8/5Q2/PPPPPPPP/RNB1KBNR b KQkq - 0 1", -80},
        {"king and rook moved", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 b kq - 0 1",
         -8 * 2 - 8 - 20 - 20},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(DevelopmentScore(White), c.white) << c.what;
    }
    // Castled, or late in the game, only the minors at home count.
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/5Q2/PPPPPPPP/RNB1KBNR b KQkq - 0 1");
    Board.hasCastled[White] = 1;
    EXPECT_EQ(DevelopmentScore(White), -32);
    Board.hasCastled[White] = 0;
    const int savedPly = GamePly;
    GamePly = 38;
    EXPECT_EQ(DevelopmentScore(White), -32);
    GamePly = savedPly;
}

}  // namespace
