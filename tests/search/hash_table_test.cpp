/*
 * Checks the transposition table and the pawn hash table: how a requested size is rounded and
 * reported, what a new allocation clears, and how entries are stored, replaced and found again.
 * The sizing tests change global sizes and put them back, while the fixture gives the storing
 * tests empty tables, a known key and counters at zero. Stores and probes take their position from
 * the global PositionKey, so a test changes position by changing that key.
 */
#include "search/hash_table.h"

#include <gtest/gtest.h>

#include <string>

#include "board/keys.h"
#include "search/search_state.h"
#include "state/engine_flags.h"

namespace {

// Tables of the smallest size, allocated quietly.
void UseSmallestTables() {
    testing::internal::CaptureStdout();
    // The size has to be set before the tables are reserved, since the allocation follows it.
    AdjustHashSize(MinHashSize);
    ReserveSearchTables();
    testing::internal::GetCapturedStdout();
}

// Each test works on a fresh pair of tables at the smallest size and a key of its own.
class HashTableTest : public testing::Test {
   protected:
    void SetUp() override {
        UseSmallestTables();
        savedKey = PositionKey;
        PositionKey = 0x123456789abcdef0ULL;
        ClearTranspositionTables();
        // The tests compare these counters with exact totals, so they must start from zero.
        HashCollisionCount = HashStoreCount = HashProbeCount = HashHitCount = 0;
    }
    void TearDown() override {
        ClearTranspositionTables();
        PositionKey = savedKey;
    }
    // Looks the bucket up anew on each call, so it follows PositionKey when a test changes it.
    TranspositionEntry* bucket() { return TranspositionBucket(White); }
    std::uint64_t savedKey = 0;
};

std::string AdjustAndCapture(long long request) {
    testing::internal::CaptureStdout();
    AdjustHashSize(request);
    return testing::internal::GetCapturedStdout();
}

TEST(AdjustHashSize, RoundsDownToPowerOfTwoOfAtLeast1024) {
    const int saved = HashSize;
    struct Case {
        long long request;
        int size;
    };
    // 5000 lies between 4096 and 8192 and goes down to 4096. The last size accepted is 2^29; from
    // a request of 2^30 on, the result is 2^26.
    const Case cases[] = {
        {0, 1024},
        {-5, 1024},
        {1000, 1024},
        {1024, 1024},
        {1025, 1024},
        {2048, 2048},
        {5000, 4096},
        {1048575, 524288},
        {1073741823, 536870912},
        {1073741824, 67108864},  // oversized requests fall back to a sane size
        {5000000000LL, 67108864},
    };
    for (const Case& c : cases) {
        AdjustAndCapture(c.request);
        EXPECT_EQ(HashSize, c.size) << c.request;
        // With a power of two, size - 1 has all the index bits set. The pawn table keeps its 512
        // slots whatever is requested.
        EXPECT_EQ(HashIndexMask, c.size - 1) << c.request;
        EXPECT_EQ(PawnHashIndexMask, 511);
    }
    // HashSize is global and other tests walk the tables by it, so the former value must return.
    AdjustAndCapture(saved);
}

TEST(AdjustHashSize, ReportsOutsideXboardModeOnly) {
    const int saved = HashSize;
    EXPECT_EQ(AdjustAndCapture(5000), "Adjusting HashSize to 4096 slots\n");
    EXPECT_EQ(AdjustAndCapture(2000000000),
              "Max hashsize exceeded\nAdjusting HashSize to 67108864 slots\n");
    SetFlags(XboardMode);
    EXPECT_EQ(AdjustAndCapture(5000), "");
    // Engine mode drops the line with the new size but still reports that the limit was exceeded.
    EXPECT_EQ(AdjustAndCapture(2000000000), "Max hashsize exceeded\n");
    ClearFlags(XboardMode);
    AdjustAndCapture(saved);
}

#if !TARVIX_SANITIZE
// The largest tables take 3 GB of address space; their pages are never touched here.
TEST(ReserveSearchTables, ReportsLargeSizesWithoutOverflow) {
    // 2^26 entries for each of two sides at 24 bytes make 3221225472 bytes, or 3145728K, beyond a
    // signed 32-bit integer.
    AdjustAndCapture(1LL << 26);
    testing::internal::CaptureStdout();
    ReserveSearchTables();
    const std::string out = testing::internal::GetCapturedStdout();
    // If memory was short, the tables may have come out smaller, so the full size is expected only
    // without a retry.
    if (out.find("trying again") == std::string::npos) {
        EXPECT_NE(out.find("Transposition table:  Entries=65536K Size=3145728K\n"),
                  std::string::npos)
            << out;
    }
    // 512 entries divided by 1024 in whole numbers print as 0K.
    EXPECT_NE(out.find("Pawn hash table: Entries=0K Size=32K\n"), std::string::npos) << out;
    UseSmallestTables();
}
#endif

TEST(ReserveSearchTables, NewTablesAreEmptyAndPawnTablesKeepTheirContents) {
    UseSmallestTables();
    // Marks one slot in each kind of table, to tell the one that is emptied from the one that is
    // kept.
    PawnHashTable[Black][7].score = 77;
    TranspositionTable[White][3].bound = BoundExact;
    testing::internal::CaptureStdout();
    ReserveSearchTables();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Transposition table:  Entries=1K Size=48K\nPawn hash table: Entries=0K Size=32K\n");
    EXPECT_EQ(PawnHashTable[Black][7].score, 77);
    for (int side = White; side <= Black; ++side)
        for (int i = 0; i < HashSize; ++i) ASSERT_EQ(TranspositionTable[side][i].bound, 0);
    ClearPawnHashTables();
    EXPECT_EQ(PawnHashTable[Black][7].score, 0);
}

TEST_F(HashTableTest, FirstSlotKeepsTheDeeperSearch) {
    StoreTranspositionEntry(White, 5, 1, -100, 100, 10, 0x111);
    // Shallower than the first slot's depth 5, so it goes to the second slot. That slot was empty,
    // which is why no collision is counted.
    StoreTranspositionEntry(White, 3, 1, -100, 100, 20, 0x222);
    EXPECT_EQ(bucket()[0].move, 0x111);
    EXPECT_EQ(bucket()[1].move, 0x222);
    EXPECT_EQ(HashCollisionCount, 0);

    // Equal depth is enough to take the first slot.
    StoreTranspositionEntry(White, 5, 1, -100, 100, 30, 0x333);
    EXPECT_EQ(bucket()[0].move, 0x333);
    EXPECT_EQ(bucket()[1].move, 0x111);  // pushed down, the depth-3 entry is gone
    EXPECT_EQ(HashCollisionCount, 1);

    // The second slot takes any shallower result, even over the depth-5 entry that was pushed down
    // into it.
    StoreTranspositionEntry(White, 2, 1, -100, 100, 40, 0x444);
    EXPECT_EQ(bucket()[1].move, 0x444);
    EXPECT_EQ(HashCollisionCount, 2);
    EXPECT_EQ(HashStoreCount, 4);
    // The other side's array is untouched.
    EXPECT_EQ(TranspositionBucket(Black)[0].bound, 0);
}

TEST_F(HashTableTest, BoundFollowsTheWindow) {
    struct Case {
        int depth, score, bound;
    };
    // The window is -50 to 100. A score equal to either end already counts as a bound, and at
    // depth 0 the score plays no part.
    const Case cases[] = {
        {3, 100, BoundLower},      {3, 150, BoundLower}, {3, 99, BoundExact},
        {3, -50, BoundUpper},      {3, -80, BoundUpper}, {0, 99, BoundQuiescence},
        {0, 500, BoundQuiescence},
    };
    for (const Case& c : cases) {
        // Without this, a depth-0 store would land in the second slot, below the depth-3 entry of
        // an earlier case.
        ClearTranspositionTables();
        StoreTranspositionEntry(White, c.depth, 1, -50, 100, c.score, 0x555);
        EXPECT_EQ(bucket()[0].bound, c.bound) << c.score;
    }
}

TEST_F(HashTableTest, ProbeResults) {
    MoveWord move = 0;
    int score = 0;
    EXPECT_EQ(ProbeTranspositionEntry(White, 3, 1, move, score), ProbeMiss);

    StoreTranspositionEntry(White, 4, 1, -50, 100, 30, 0x777);
    EXPECT_EQ(ProbeTranspositionEntry(White, 4, 1, move, score), BoundExact);
    EXPECT_EQ(move, 0x777);
    EXPECT_EQ(score, 30);
    score = 0;
    // An entry of depth 4 cannot answer a request for depth 5, and the caller's score is left
    // alone.
    EXPECT_EQ(ProbeTranspositionEntry(White, 5, 1, move, score), ProbeTooShallow);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ProbeTranspositionEntry(Black, 4, 1, move, score), ProbeMiss);

    // A mate score is good at any depth.
    ClearTranspositionTables();
    StoreTranspositionEntry(White, 1, 1, -50, 100, 9800, 0x777);
    EXPECT_EQ(ProbeTranspositionEntry(White, 9, 1, move, score), BoundLower);

    ClearTranspositionTables();
    StoreTranspositionEntry(White, 0, 3, -50, 100, 20, 0x888);
    // A depth-0 entry is reported by its own kind here, not as too shallow.
    EXPECT_EQ(ProbeTranspositionEntry(White, 1, 3, move, score), BoundQuiescence);
    EXPECT_EQ(move, 0x888);
    EXPECT_EQ(HashProbeCount, 6);
    // The hits are the exact, the too shallow, the mate and the quiescence probe: finding the
    // position counts even when the depth does not suffice. The two misses make up the six probes.
    EXPECT_EQ(HashHitCount, 4);
}

TEST_F(HashTableTest, SecondSlotIsFoundAndKeysMustMatch) {
    StoreTranspositionEntry(White, 6, 1, -50, 100, 1, 0x101);
    const std::uint64_t neighbour = PositionKey ^ 1;  // the same bucket, another position
    PositionKey = neighbour;
    // Depth 2 against the 6 already there puts this entry in the second slot, so the probe has to
    // look past a first slot with another key.
    StoreTranspositionEntry(White, 2, 1, -50, 100, 2, 0x202);
    MoveWord move = 0;
    int score = 0;
    EXPECT_EQ(ProbeTranspositionEntry(White, 2, 1, move, score), BoundExact);
    EXPECT_EQ(move, 0x202);
    PositionKey = neighbour ^ (1ULL << 40);  // bucket index unchanged, key differs
    EXPECT_EQ(ProbeTranspositionEntry(White, 2, 1, move, score), ProbeMiss);
}

TEST_F(HashTableTest, MateScoresAreKeptRelativeToTheNode) {
    // Stored at ply 6, the distance of 11 from the root becomes 11 - 6 = 5 from the node. Read
    // back at ply 4, it becomes 5 + 4 = 9.
    StoreTranspositionEntry(White, 4, 6, -50, 10000, MateScore - 11, 0x1);
    EXPECT_EQ(bucket()[0].score, MateScore - 5);
    MoveWord move = 0;
    int score = 0;
    ProbeTranspositionEntry(White, 4, 4, move, score);
    EXPECT_EQ(score, MateScore - 9);

    ClearTranspositionTables();
    // The same figures for the side being mated, with the signs reversed.
    StoreTranspositionEntry(White, 4, 6, -10000, 50, 11 - MateScore, 0x1);
    EXPECT_EQ(bucket()[0].score, 5 - MateScore);
    ProbeTranspositionEntry(White, 4, 4, move, score);
    EXPECT_EQ(score, 9 - MateScore);

    struct Case {
        int score, stored;
    };
    // At ply 3 the adjustment starts just beyond 9744: 9745 is stored as 9745 + 3 = 9748, while
    // 9744 is still an ordinary score.
    for (const Case c :
         {Case{9744, 9744}, Case{9745, 9748}, Case{-9744, -9744}, Case{-9745, -9748}})
        EXPECT_EQ(ScoreForTable(c.score, 3), c.stored) << c.score;
}

}  // namespace
