// The start position and the new-game state it resets.
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movelist.h"
#include "board/start_position.h"
#include "board/tables.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/game_state.h"
#include "state/hash_size.h"
#include "support/board_setup.h"

namespace {

// Global board and settings are put into some other state, ResetToStartPosition runs, and the
// globals are read back against fixed values. Keys are checked by computing them afresh from the
// board, so an incrementally kept key that drifted would show. The last test instead resets twice
// and compares snapshots.
TEST(StartPosition, BoardAndKeys) {
    SetUpPosition("8/8/8/3k4/8/8/8/4K3 b - - 0 1");
    ResetToStartPosition();
    std::uint64_t key = 0, pawn_key = 0;
    ComputeHashKeys(key, pawn_key);
    EXPECT_EQ(PositionKey, key);
    EXPECT_EQ(PawnKey, pawn_key);
    EXPECT_EQ(GameHistory[0].positionKey, PositionKey);
    EXPECT_EQ(Board.occupied, RankMask[0] | RankMask[1] | RankMask[6] | RankMask[7]);
    // Each byte holds one file, and men on ranks 1, 2, 7 and 8 set its two outer bits at both
    // ends, 11000011 or 0xC3.
    EXPECT_EQ(Board.occupiedFileMajor, 0xC3C3C3C3C3C3C3C3ULL);
    EXPECT_EQ(PieceOnSquare, StartLayout);
    for (int count : MoveCountOnSquare) EXPECT_EQ(count, 0);
    EXPECT_EQ(Board.material[White], 4400);
    EXPECT_EQ(Board.pieceMaterial[Black], 3600);
    EXPECT_EQ(Board.castleRights, 15);
    // The empty value is -1 because 0 is a real square, a1.
    EXPECT_EQ(Board.epSquare, -1);
    EXPECT_EQ(Board.kingSquare[White], E1);
    EXPECT_EQ(Board.kingSquare[Black], E8);
    EXPECT_TRUE(BoardIsConsistent());
}

// The settings are given values unlike the expected ones first, so a reset that skipped one of
// them would fail here.
TEST(StartPosition, NewGameState) {
    ComputerSide = White;
    SearchSeconds = 1.0f;
    DepthLimit = 7;
    NodeRateLimit = 1000;
    ClearFlags(HashingOn | NullMoveOn);
    MoveListBounds[2] = 30;
    ResetToStartPosition();
    EXPECT_EQ(ComputerSide, Black);
    EXPECT_EQ(Phase, 1);
    EXPECT_EQ(GamePly, -1);
    EXPECT_EQ(LastIrreversiblePly, 0);
    EXPECT_EQ(MoveListBounds[1], 0);
    EXPECT_EQ(MoveListBounds[2], MoveListBounds[1]);  // the root list is empty
    EXPECT_EQ(SearchSeconds, 5.0f);
    EXPECT_EQ(DepthLimit, 0);
    EXPECT_EQ(NodeRateLimit, 0);
    EXPECT_TRUE(FlagIsSet(HashingOn) && FlagIsSet(NullMoveOn));
    EXPECT_EQ(PawnPatternMask[White], SquareBit[D4] | SquareBit[E3] | SquareBit[F4]);
    // Ranks 1 and 8 are full (FF) and the six between keep only files a and h (81): the 28 edge
    // squares.
    EXPECT_EQ(CentreRings[3], 0xFF818181818181FFULL);
    EXPECT_EQ(HomeHalf[Black], RankMask[4] | RankMask[5] | RankMask[6] | RankMask[7]);
}

TEST(StartPosition, TwiceIsOnceAndKeepsTheHashSize) {
    const int size = HashSize;
    ResetToStartPosition();
    const BoardSnapshot once = TakeSnapshot();
    ResetToStartPosition();
    EXPECT_EQ(SnapshotDifference(once, TakeSnapshot()), "");
    EXPECT_EQ(HashSize, size);
}

}  // namespace
