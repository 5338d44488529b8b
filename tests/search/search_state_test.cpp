/*
 * Pins down three things the search relies on: where mate scores begin, that ClearSearchHeuristics
 * wipes its arrays, and that the per-ply arrays are long enough.
 */
#include "search/search_state.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchState, MateBandStartsBeyondTheThreshold) {
    EXPECT_TRUE(IsMateScore(9745));
    EXPECT_TRUE(IsMateScore(-9745));
    EXPECT_FALSE(IsMateScore(9744));
    EXPECT_FALSE(IsMateScore(-9744));
    // A mated side scores ply - MateScore, so ply 2 gives the lowest score of all here, and
    // MateScore equals ScoreLimit + 2.
    EXPECT_EQ(2 - MateScore, -ScoreLimit);  // mated at ply 2
}

TEST(SearchState, ClearingLeavesNoHeuristicsOfAnEarlierSearch) {
    for (int ply = 0; ply < PlySlots; ++ply) {
        CheckExtAtPly[ply] = ply;
        KillerA[ply] = 0x100 + ply;
        KillerB[ply] = 0x200 + ply;
    }
    // One slot per colour suffices, because the check below scans the whole table.
    HistoryScore[White][17] = 5;
    HistoryScore[Black][HistorySlots - 1] = 9;
    ClearSearchHeuristics();
    for (int ply = 0; ply < PlySlots; ++ply) {
        EXPECT_EQ(CheckExtAtPly[ply], 0);
        EXPECT_EQ(KillerA[ply], 0);
        EXPECT_EQ(KillerB[ply], 0);
    }
    for (const auto& row : HistoryScore)
        for (int value : row) ASSERT_EQ(value, 0);
}

TEST(SearchState, ArraysReachBeyondTheDeepestPly) {
    EXPECT_GT(PlySlots, DeepestSearchPly + 1);
    EXPECT_LT(DeepestSearchPly + 1, MaxPly + 1);  // a move list bound exists for every ply used
}

}  // namespace
