#include "search/thinking.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "search/hash_table.h"
#include "search/root_search.h"
#include "search/search_counters.h"
#include "search/search_positions.h"
#include "state/clock_settings.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A search of the start position in progress: e4 is best with 35 at depth 3, and the
// clock is driven by a node rate so that the time shown is exact.
class ThinkingLine : public testing::Test {
   protected:
    void SetUp() override { SearchIn(StartFen, MakeMove(E2, E4), 35); }
    static void SearchIn(const char* fen, MoveWord best, int score) {
        SetUpSearchPosition(fen);
        MovesGeneratedAt(1);
        ClearTranspositionTables();
        RootBestMove = best;
        IterationBest = score;
        IterationDepth = 3;
        NodeRateLimit = 1000;
        SearchNodes = 2000;
        CaptureNodes = 500;
        SetFlags(ShowThinking | HashingOn);
    }
    void TearDown() override {
        NodeRateLimit = 0;
        SearchNodes = CaptureNodes = 0;
        ClearFlags(ShowThinking | XboardMode | Pondering | AnalyzeMode);
        ClearTranspositionTables();
    }
    static std::string Line(int score, char marker) {
        testing::internal::CaptureStdout();
        PrintSearchLine(score, marker);
        return testing::internal::GetCapturedStdout();
    }
    // Stores move as the table's answer in the position after the moves played so far,
    // with the iteration's score seen from that ply.
    static void StoreAfter(std::initializer_list<MoveWord> line, MoveWord answer, int score) {
        for (MoveWord move : line) PlayMove(Board.sideToMove, move);
        StoreTranspositionEntry(Board.sideToMove, 2, 2, -InfiniteScore, InfiniteScore, score,
                                answer);
        while (GamePly >= 0) TakeBackMove(Board.sideToMove, GameHistory[GamePly].move);
    }
};

TEST_F(ThinkingLine, NodeRateSetsTheClock) {
    EXPECT_DOUBLE_EQ(SecondsSince(SearchStart), 2.5);
}

TEST_F(ThinkingLine, ConsoleForms) {
    EXPECT_EQ(Line(35, '.'), "\r 3.   2.50     35      2500\t e4\n");
    EXPECT_EQ(Line(35, '&'), "\r 3&   2.50     35      2500\t e4\n");
    EXPECT_EQ(Line(110, '+'), "\r 3+   2.50    110      2500\t e4\n");
    EXPECT_EQ(Line(-40, '-'), "\r 3-   2.50    -40      2500\t\n");
    EXPECT_EQ(Line(9999, '.'), "\r 3.   2.50  Mat01      2500\t e4\n");
    EXPECT_EQ(Line(4 - MateScore, '.'), "\r 3.   2.50 -Mat02      2500\t e4\n");
    EXPECT_DOUBLE_EQ(ElapsedSeconds, 2.5);
}

TEST_F(ThinkingLine, XboardFormOnlyForFinishedIterations) {
    SetFlags(XboardMode);
    EXPECT_EQ(Line(35, '.'), "3 35 250 2500  e4\n");
    EXPECT_EQ(Line(35, '&'), "");
    EXPECT_EQ(Line(90, '+'), "");
    EXPECT_EQ(Line(-20, '-'), "");
    SetFlags(Pondering);  // the opponent's search, shown from the engine's side
    EXPECT_EQ(Line(35, '.'), "3 -35 250 2500  (e4)\n");
    SetFlags(AnalyzeMode);
    EXPECT_EQ(Line(35, '.'), "3 35 250 2500  e4\n");
}

TEST_F(ThinkingLine, Filters) {
    IterationDepth = 1;
    EXPECT_EQ(Line(35, '&'), "");  // no new-best lines in the first iteration
    IterationDepth = 3;
    IterationBest = NoScore;
    EXPECT_EQ(Line(35, '.'), "");
    IterationBest = 35;
    SetFlags(SolveRun);
    EXPECT_EQ(Line(35, '.'), "");  // a solve run reports after 500000 nodes only
    ClearFlags(SolveRun);
    ClearFlags(ShowThinking);
    EXPECT_EQ(Line(35, '.'), "");
}

TEST_F(ThinkingLine, VariationFromTheTable) {
    StoreAfter({MakeMove(E2, E4)}, MakeMove(E7, E5), -35);
    StoreAfter({MakeMove(E2, E4), MakeMove(E7, E5)}, MakeMove(G1, F3), 35);
    const std::uint64_t key = PositionKey;
    EXPECT_EQ(Line(35, '.'), "\r 3.   2.50     35      2500\t e4 e5 Nf3\n");
    EXPECT_EQ(PositionKey, key);
    EXPECT_EQ(GamePly, -1);

    // Only an entry with the iteration's score belongs to the variation.
    IterationBest = 36;
    EXPECT_EQ(Line(36, '.'), "\r 3.   2.50     36      2500\t e4\n");
    IterationBest = 35;
    ClearFlags(HashingOn);
    EXPECT_EQ(Line(35, '.'), "\r 3.   2.50     35      2500\t e4\n");
}

TEST_F(ThinkingLine, VariationStopsAtMovesThatDoNotFit) {
    // A move of another position (nothing stands on a6) and a move that would leave the
    // king in check end the variation before they are played.
    StoreAfter({MakeMove(E2, E4)}, MakeMove(A6, A5), -35);
    EXPECT_EQ(Line(35, '.'), "\r 3.   2.50     35      2500\t e4\n");

    SearchIn("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", MakeMove(E1, D1), 35);
    StoreAfter({MakeMove(E1, D1)}, MakeMove(E7, E2), -35);
    StoreAfter({MakeMove(E1, D1), MakeMove(E7, E2)}, MakeMove(D1, D2), 35);  // into the rook
    EXPECT_EQ(Line(35, '.'), "\r 3.   2.50     35      2500\t Kd1 Rxe2\n");

    // A game record with no room left for the variation's moves.
    GamePly = LastIrreversiblePly = GameHistorySize - 2;
    EXPECT_EQ(Line(35, '.'), "\r 3.   2.50     35      2500\t Kd1\n");
    GamePly = -1;
    LastIrreversiblePly = 0;
}

TEST_F(ThinkingLine, MateEndsTheVariation) {
    // Mate in one: the variation is the mating move alone.
    SearchIn("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", MakeMove(A1, A8), ScoreLimit);
    EXPECT_EQ(Line(ScoreLimit, '.'), "\r 3.   2.50  Mat01      2500\t Ra8#\n");
}

TEST_F(ThinkingLine, AnalysisStatusLine) {
    std::snprintf(RootSanCopy, sizeof RootSanCopy, "Nf3");
    RootMovesLeft = 12;
    RootMoveCount = 20;
    testing::internal::CaptureStdout();
    ShowAnalysisStatus();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "stat01: 250 2500 3 12 20 Nf3\n");
}

}  // namespace
