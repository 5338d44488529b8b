#include "search/node_search.h"

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "search/evaluation.h"
#include "search/hash_table.h"
#include "search/search_counters.h"
#include "search/search_positions.h"

namespace {

void PlayMoves(std::initializer_list<MoveWord> moves) {
    for (MoveWord move : moves) PlayMove(Board.sideToMove, move);
}

void TakeBackAll() {
    while (GamePly >= 0) TakeBackMove(Board.sideToMove, GameHistory[GamePly].move);
}

void ResetCounters() {
    SearchNodes = CaptureNodes = 0;
    RptCnt = CheckExtCount = OneReplyExtCount = 0;
}

TEST(QueenMateThreat, NeedsASecondAttackerOnASquareOnlyTheKingDefends) {
    struct Case {
        const char* fen;
        int threat;
    };
    const Case cases[] = {
        // Queen h5 and bishop c4 on f7, which only the king on e8 defends.
        {"rnbqkbnr/pppp1ppp/8/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 1", 1},
        // The queen alone is no threat.
        {"rnbqkbnr/pppp1ppp/8/4p2Q/4P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 1", 0},
        // A knight on h6 also defends f7.
        {"rnbqkb1r/pppp1ppp/7n/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 1", 0},
        // No queen: no threat.
        {"rnbqkbnr/pppp1ppp/8/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 1", 0},
    };
    for (const Case& c : cases) {
        SetUpSearchPosition(c.fen);
        EXPECT_EQ(QueenMateThreat(Black), c.threat) << c.fen;
        EXPECT_EQ(QueenMateThreat(White), 0) << c.fen;
    }
}

TEST(EarlierOccurrences, CountsPositionsWithTheSameSideToMove) {
    SetUpSearchPosition("4k3/8/8/8/8/8/8/1N2K1n1 w - - 0 1");
    PlayMoves({MakeMove(B1, C3), MakeMove(G1, F3)});
    EXPECT_EQ(EarlierOccurrences(1), 0);  // only two plies since the set-up
    PlayMoves({MakeMove(C3, B1), MakeMove(F3, G1)});
    EXPECT_EQ(EarlierOccurrences(2), 1);  // the set-up position, four plies back
    PlayMoves({MakeMove(B1, C3), MakeMove(G1, F3), MakeMove(C3, B1), MakeMove(F3, G1)});
    EXPECT_EQ(EarlierOccurrences(1), 1);
    EXPECT_EQ(EarlierOccurrences(5), 2);
    TakeBackAll();
}

TEST(AlphaBetaNode, RepetitionIsADraw) {
    SetUpSearchPosition("4k3/8/8/8/8/8/Q7/1N2K1n1 w - - 0 1");
    PlayMoves({MakeMove(B1, C3), MakeMove(G1, F3), MakeMove(C3, B1), MakeMove(F3, G1)});
    ResetCounters();
    EXPECT_EQ(AlphaBetaNode(5, 3, -InfiniteScore, InfiniteScore, PvNode), DrawScore);
    EXPECT_EQ(RptCnt, 1);
    TakeBackAll();
}

TEST(AlphaBetaNode, MatedAndSingleReply) {
    // Black is mated on the back rank.
    SetUpSearchPosition("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    GamePly = 0;  // the node reads the move that led to it
    GameHistory[0].move = MakeMove(A1, A8);
    EXPECT_EQ(AlphaBetaNode(5, 3, -InfiniteScore, InfiniteScore, PvNode), 5 - MateScore);

    // Black in check with one reply: the king must take the rook. Both extensions apply,
    // so the node stores a search two plies deeper than it was asked for.
    SetUpSearchPosition("6kR/6p1/6K1/8/8/8/8/8 b - - 0 1");
    GamePly = 0;
    GameHistory[0].move = MakeMove(H1, H8);
    ClearTranspositionTables();
    ResetCounters();
    AlphaBetaNode(3, 1, -InfiniteScore, InfiniteScore, PvNode);
    EXPECT_EQ(OneReplyExtCount, 1);
    EXPECT_GE(CheckExtCount, 1);
    const TranspositionEntry& entry = TranspositionBucket(Black)[0];
    EXPECT_EQ(entry.key, PositionKey);
    EXPECT_EQ(entry.depth, 3);
    EXPECT_EQ(entry.move & MoveIdentityMask, MakeMove(G8, H8));
    GamePly = -1;
}

TEST(AlphaBetaNode, TableEntriesCutOrNarrow) {
    SetUpSearchPosition("4k3/8/8/3r4/4P3/5N2/8/4K2R w K - 0 1");
    GamePly = 0;
    GameHistory[0].move = MakeMove(E7, E8);
    const int side = Board.sideToMove;
    // An exact entry deep enough ends the node with its score.
    ClearTranspositionTables();
    StoreTranspositionEntry(side, 9, 3, -100, 100, 42, MakeMove(E4, D5));
    ResetCounters();
    EXPECT_EQ(AlphaBetaNode(3, 4, -InfiniteScore, InfiniteScore, PvNode), 42);
    EXPECT_EQ(SearchNodes, 1);
    EXPECT_EQ(HashMoveAtPly[3], MakeMove(E4, D5));

    // An upper bound below alpha leaves an empty window: its score is returned.
    ClearTranspositionTables();
    StoreTranspositionEntry(side, 9, 3, 0, 100, -30, MakeMove(E4, D5));
    ResetCounters();
    EXPECT_EQ(AlphaBetaNode(3, 4, 10, 20, NullWindowNodeEven), -30);
    EXPECT_EQ(SearchNodes, 1);

    // A quiescence entry offers no move.
    ClearTranspositionTables();
    StoreTranspositionEntry(side, 0, 3, 0, 100, 500, MakeMove(E4, D5));
    AlphaBetaNode(3, 1, -InfiniteScore, InfiniteScore, PvNode);
    EXPECT_EQ(HashMoveAtPly[3], NoMove);
    ClearTranspositionTables();
    GamePly = -1;
}

TEST(AlphaBetaNode, LinesEndBeforeTheFixedStoresRunOut) {
    SetUpSearchPosition("4k3/8/8/3r4/4P3/5N2/8/4K2R w K - 0 1");
    GamePly = 0;
    GameHistory[0].move = MakeMove(E7, E8);
    const int staticScore = PositionScore(-InfiniteScore, InfiniteScore);
    ResetCounters();
    EXPECT_EQ(AlphaBetaNode(DeepestSearchPly + 1, 6, -InfiniteScore, InfiniteScore, PvNode),
              staticScore);
    EXPECT_EQ(SearchNodes, 0);
    EXPECT_EQ(CaptureNodes, 1);

    MoveListBounds[3] = MoveStackSize - 100;
    ResetCounters();
    EXPECT_EQ(AlphaBetaNode(3, 6, -InfiniteScore, InfiniteScore, PvNode), staticScore);
    EXPECT_EQ(CaptureNodes, 1);
    MoveListBounds.fill(0);
    GamePly = -1;
}

}  // namespace
