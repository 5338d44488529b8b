#include "search/quiescence.h"

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "search/evaluation.h"
#include "search/hash_table.h"
#include "search/search_counters.h"
#include "search/search_positions.h"

namespace {

constexpr int Ply = 2;

// The static score the search sees with its window (the window steers the lazy exits).
int StandPat(int alpha = -InfiniteScore, int beta = InfiniteScore) {
    return PositionScore(alpha, beta);
}

void ResetCounters() {
    CaptureNodes = 0;
    PositionsScored = 0;
    HashStoreCount = 0;
}

// Plays king moves for both sides: n plies without capture or pawn move.
void ShuffleKings(int plies, const MoveWord* moves) {
    for (int i = 0; i < plies; ++i) {
        MoveWord move = moves[i];
        PlayMove(Board.sideToMove, move);
    }
}

void TakeBackAll() {
    while (GamePly >= 0) TakeBackMove(Board.sideToMove, GameHistory[GamePly].move);
}

TEST(CaptureSearch, MaterialDrawNeedsFivePliesAndComesBeforeTheEvaluation) {
    // King and two knights against king and knight: drawn, but only five plies after the
    // last irreversible move.
    SetUpSearchPosition("8/8/3nk3/8/8/3NNK2/8/8 w - - 0 1");
    const MoveWord shuffle[] = {MakeMove(F3, F4), MakeMove(E6, E7), MakeMove(F4, F3),
                                MakeMove(E7, E6), MakeMove(F3, F4), MakeMove(E6, E7)};
    ShuffleKings(5, shuffle);
    ResetCounters();
    CaptureSearch(Ply, -InfiniteScore, InfiniteScore);
    EXPECT_GT(PositionsScored, 0);

    ShuffleKings(1, shuffle + 5);
    ResetCounters();
    EXPECT_EQ(CaptureSearch(Ply, -InfiniteScore, InfiniteScore), DrawScore);
    EXPECT_EQ(PositionsScored, 0);
    EXPECT_EQ(CaptureNodes, 1);
    TakeBackAll();
}

TEST(CaptureSearch, StandPatCases) {
    // A white pawn can take an undefended rook.
    SetUpSearchPosition("4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1");
    const int beta = StandPat() - 50;
    const int standPat = StandPat(-InfiniteScore, beta);
    ASSERT_GE(standPat, beta);
    ResetCounters();
    EXPECT_EQ(CaptureSearch(Ply, -InfiniteScore, beta), standPat);  // at beta already
    EXPECT_EQ(CaptureNodes, 1);
    EXPECT_EQ(HashStoreCount, 0);

    // No capture at all: the static score even below alpha.
    SetUpSearchPosition("4k3/8/8/8/4P3/8/8/4K3 w - - 0 1");
    const int alpha = StandPat() + 500;
    EXPECT_EQ(CaptureSearch(Ply, alpha, alpha + 100), StandPat(alpha, alpha + 100));
}

TEST(CaptureSearch, WinningCaptureIsSearchedAndStored) {
    SetUpSearchPosition("4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1");
    ClearTranspositionTables();
    const int standPat = StandPat();
    ResetCounters();
    const int score = CaptureSearch(Ply, -InfiniteScore, InfiniteScore);
    EXPECT_GT(score, standPat);
    EXPECT_EQ(CaptureNodes, 2);
    const TranspositionEntry& entry = TranspositionBucket(White)[0];
    EXPECT_EQ(entry.key, PositionKey);
    EXPECT_EQ(entry.bound, BoundQuiescence);
    EXPECT_EQ(entry.depth, 0);
    EXPECT_EQ(entry.move, MakeMove(E4, D5) | Rook << 15);  // with its captured piece
    EXPECT_EQ(entry.score, score);
}

TEST(CaptureSearch, PinnedCaptureAndSmallGainsAreNotSearched) {
    // The bishop on e2 is pinned: its capture of d3 is taken back unsearched.
    SetUpSearchPosition("4r1k1/8/8/8/8/3p4/4B3/4K3 w - - 0 1");
    ResetCounters();
    EXPECT_EQ(CaptureSearch(Ply, -InfiniteScore, InfiniteScore), StandPat());
    EXPECT_EQ(CaptureNodes, 1);
    EXPECT_EQ(HashStoreCount, 0);

    // A free pawn (gain 100) cannot bring the score within the margin of an alpha 400
    // above the static score.
    SetUpSearchPosition("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    const int standPat = StandPat();
    const int alpha = standPat + 400;
    ResetCounters();
    EXPECT_EQ(CaptureSearch(Ply, alpha, alpha + 100), StandPat(alpha, alpha + 100));
    EXPECT_EQ(CaptureNodes, 1);
    ResetCounters();
    CaptureSearch(Ply, standPat, standPat + 100);
    EXPECT_EQ(CaptureNodes, 2);
}

TEST(CaptureSearch, InCheck) {
    // Mated on the back rank.
    SetUpSearchPosition("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    EXPECT_EQ(CaptureSearch(3, -InfiniteScore, InfiniteScore), 3 - MateScore);
    EXPECT_EQ(InCheckAtPly[3], 1);

    // In check with evasions, but the static score already holds beta.
    SetUpSearchPosition("4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1");
    const int standPat = StandPat(-500, -400);
    ASSERT_GE(standPat, -400);
    ResetCounters();
    EXPECT_EQ(CaptureSearch(Ply, -500, -400), standPat);
    EXPECT_EQ(CaptureNodes, 1);
}

TEST(CaptureSearch, DeepestPlyReturnsTheStaticScore) {
    SetUpSearchPosition("4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1");
    const int standPat = StandPat();
    ResetCounters();
    EXPECT_EQ(CaptureSearch(DeepestSearchPly + 1, -InfiniteScore, InfiniteScore), standPat);
    EXPECT_EQ(CaptureNodes, 1);

    // A move store too full for another list.
    MoveListBounds[Ply] = MoveStackSize - 10;
    ResetCounters();
    EXPECT_EQ(CaptureSearch(Ply, -InfiniteScore, InfiniteScore), standPat);
    EXPECT_EQ(CaptureNodes, 1);
    MoveListBounds.fill(0);
}

}  // namespace
