// Playing and taking back moves: what each kind of move changes, and the game record bound.
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movelist.h"
#include "board/tables.h"
#include "support/board_setup.h"

namespace {

// Plays the legal move a text names and returns the word as PlayMove left it.
MoveWord PlayNamed(const char* text) {
    MoveWord move = ParsedMove(text);
    EXPECT_NE(move, NoMove) << text;
    // PlayMove writes the captured piece into its argument, so the variable cannot be const and
    // the word returned may hold bits that the parsed one lacked.
    PlayMove(Board.sideToMove, move);
    return move;
}

TEST(PlayMove, CastlingMovesTheRook) {
    SetUpPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const BoardSnapshot before = TakeSnapshot();
    MoveWord move = WhiteCastleKingSide;
    PlayMove(White, move);
    EXPECT_EQ(move, WhiteCastleKingSide);  // no captured bits
    EXPECT_EQ(PieceOnSquare[F1], Rook);
    EXPECT_EQ(PieceOnSquare[H1], Empty);
    EXPECT_EQ(PieceOnSquare[G1], King);
    // Move counts travel with the men: the rook's count of 0 on h1 arrives on f1 as 1, and h1 is
    // left with 0.
    EXPECT_EQ(MoveCountOnSquare[F1], 1);
    EXPECT_EQ(MoveCountOnSquare[H1], 0);
    EXPECT_EQ(MoveCountOnSquare[G1], 1);
    EXPECT_EQ(Board.hasCastled[White], 1);
    EXPECT_EQ(Board.castleRights, BlackKingSideCastle | BlackQueenSideCastle);
    // Castling counts as irreversible, so its own ply becomes the last irreversible one.
    EXPECT_EQ(LastIrreversiblePly, GamePly);
    EXPECT_TRUE(BoardIsConsistent());
    // A take-back is given the side to move after the move, the opponent of the side that played
    // it: White castled, so Black is passed.
    TakeBackMove(Black, move);
    EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");
    EXPECT_EQ(Board.hasCastled[White], 0);
    EXPECT_EQ(MoveCountOnSquare[F1], 0);
    // The record of the move taken back keeps what was written.
    EXPECT_EQ(GameHistory[GamePly + 1].move, WhiteCastleKingSide);
}

TEST(PlayMove, EnPassantCapture) {
    SetUpPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const int material = Board.material[Black];
    const int captures = CaptureCount[White];
    const MoveWord move = PlayNamed("exd6");
    EXPECT_EQ(move & EnPassantFlag, EnPassantFlag);
    // The captured-piece bits describe the man on the target square, and d6 was empty. The flag
    // alone tells that a pawn disappears from d5, while the material and the capture count change
    // as for other captures.
    EXPECT_EQ(CapturedOf(move), 0);
    EXPECT_EQ(PieceOnSquare[D5], Empty);
    EXPECT_EQ(Board.material[Black], material - 100);
    EXPECT_EQ(CaptureCount[White], captures + 1);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST(PlayMove, PromotionCapturingACornerRook) {
    SetUpPosition("r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1");
    const auto material = Board.material, piece_material = Board.pieceMaterial;
    const MoveWord move = PlayNamed("bxa8=Q");
    EXPECT_EQ(CapturedOf(move), Rook);
    // Neither Black's king nor his rook has moved; the capture on a8 alone must remove the right.
    EXPECT_EQ(Board.castleRights & BlackQueenSideCastle, 0);
    EXPECT_EQ(Board.material[Black], material[Black] - 550);
    EXPECT_EQ(Board.pieceMaterial[Black], piece_material[Black] - 550);
    // Total material gains a queen and loses the pawn, 1100 - 100 = 1000. Piece material leaves
    // pawns out, so it rises by the full 1100 in the next check.
    EXPECT_EQ(Board.material[White], material[White] + 1000);
    EXPECT_EQ(Board.pieceMaterial[White], piece_material[White] + 1100);
    EXPECT_EQ(PieceOnSquare[A8], Queen);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST(PlayMove, DoubleStepAlwaysSetsTheSquare) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    PlayNamed("a4");
    // Black has no pawn on b4 that could capture, but the square is set all the same. The next
    // move, here a knight's, must reset it to -1.
    EXPECT_EQ(Board.epSquare, A3);
    PlayNamed("Nf6");
    EXPECT_EQ(Board.epSquare, -1);
    EXPECT_TRUE(BoardIsConsistent());
}

// Both rooks stand in their corners, but the position starts without rights, so the king's move
// has no castling key to remove.
TEST(PlayMove, KingMoveWithoutRightsKeepsTheKey) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K2R w - - 0 1");
    PlayNamed("Kd2");
    EXPECT_EQ(Board.castleRights, 0);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST(PlayMove, StaleCapturedBitsAreReplaced) {
    // A stored word may carry the captured piece of an earlier play.
    SetUpPosition("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    const BoardSnapshot before = TakeSnapshot();
    // The captured piece sits from bit 15 upwards. The queen planted here must be gone after a
    // quiet move, since the same word is then handed to TakeBackMove, which has to restore an
    // empty target.
    MoveWord quiet = MakeMove(E4, E5) | (Queen << 15);
    PlayMove(White, quiet);
    EXPECT_EQ(CapturedOf(quiet), 0);
    TakeBackMove(Black, quiet);
    EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");

    // Here the planted knight must give way to the pawn really taken: the new bits have to replace
    // the old ones, not be merged with them.
    MoveWord capture = MakeMove(E4, D5) | (Knight << 15);
    PlayMove(White, capture);
    EXPECT_EQ(CapturedOf(capture), Pawn);
    TakeBackMove(Black, capture);
    EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");
    EXPECT_TRUE(BoardIsConsistent());
}

TEST(GameRecord, EachMoveRecordsTheStateBeforeIt) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const BoardSnapshot start = TakeSnapshot();
    // Plies count from 0. Pawn moves, captures and castling set the number to their own ply, other
    // moves here keep it: d5 at ply 1 gives 1 and Ng1 at ply 2 leaves it; Qe2 at ply 6 keeps the 5
    // of the en-passant capture, and O-O-O gives 12.
    const struct {
        const char* text;
        int last_irreversible;  // LastIrreversiblePly after the move
    } game[] = {
        {"Nf3", 0},   {"d5", 1},   {"Ng1", 1},  {"d4", 3},    {"e4", 4},    {"dxe3", 5},
        {"Qe2", 5},   {"exd2+", 7}, {"Bxd2", 8}, {"Nf6", 8},  {"Nc3", 8},   {"Bf5", 8},
        {"O-O-O", 12}, {"Qd7", 12}, {"Kb1", 12},
    };
    for (const auto& move : game) {
        const MoveWord word = ParsedMove(move.text);
        ASSERT_NE(word, NoMove) << move.text;
        const int from = SourceOf(word), to = TargetOf(word);
        const BoardSnapshot before = TakeSnapshot();
        // Both counts must be read before the move, because the mover's count overwrites that of
        // the target square.
        const int moved_count = MoveCountOnSquare[from], target_count = MoveCountOnSquare[to];
        PlayText(move.text);
        const PlyRecord& record = GameHistory[GamePly];
        EXPECT_EQ(GamePly, before.gamePly + 1) << move.text;
        // The recorded word may hold captured-piece bits that the parsed word lacks, so only the
        // identity bits are compared.
        EXPECT_EQ(record.move & MoveIdentityMask, word) << move.text;
        EXPECT_EQ(record.epSquare, before.board.epSquare) << move.text;
        EXPECT_EQ(record.castleRights, before.board.castleRights) << move.text;
        EXPECT_EQ(record.lastIrreversible, before.lastIrreversiblePly) << move.text;
        // The record keeps the overwritten count of the target square, which a take-back needs to
        // give a captured man his count again.
        EXPECT_EQ(record.targetMoveCount, target_count) << move.text;
        EXPECT_EQ(record.positionKey, before.positionKey) << move.text;
        EXPECT_EQ(record.pawnKey, before.pawnKey) << move.text;
        EXPECT_EQ(record.comment, nullptr) << move.text;
        EXPECT_EQ(LastIrreversiblePly, move.last_irreversible) << move.text;
        EXPECT_EQ(MoveCountOnSquare[to], moved_count + 1) << move.text;
        EXPECT_EQ(MoveCountOnSquare[from], 0) << move.text;
    }
    // The d-pawn made four moves before the bishop took it on d2.
    EXPECT_EQ(GameHistory[8].targetMoveCount, 4);
    EXPECT_EQ(CaptureCount[White], 1);
    EXPECT_EQ(CaptureCount[Black], 2);
    EXPECT_EQ(MoveCountOnSquare[D1], 1);  // the castled rook
    EXPECT_EQ(MoveCountOnSquare[B1], 2);  // the king: castling, then one step
    EXPECT_TRUE(BoardIsConsistent());
    while (GamePly >= 0) TakeBackMove(Board.sideToMove, GameHistory[GamePly].move);
    // The loop above runs until GamePly is -1, the state before the first move. It takes each word
    // from the record, captured bits included, so the whole game is undone from the record alone.
    EXPECT_EQ(SnapshotDifference(start, TakeSnapshot()), "");
}

TEST(NullMove, ClearsAndRestoresTheEnPassantSquare) {
    SetUpPosition("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    const BoardSnapshot before = TakeSnapshot();
    PlayNullMove(Black);
    EXPECT_EQ(Board.epSquare, -1);
    EXPECT_EQ(Board.sideToMove, White);
    // Two things change in the key: the en-passant square leaves it and the side flips. The pieces
    // and rights contribute as before.
    EXPECT_EQ(PositionKey, before.positionKey ^ EnPassantKey[E3] ^ SideKey);
    EXPECT_EQ(GameHistory[GamePly].move, NullMoveWord);
    EXPECT_TRUE(BoardIsConsistent());
    TakeBackNullMove(White);
    EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");
}

TEST(GameRecord, AGameNeverWritesPastTheRecord) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Four knight moves lead back to the starting arrangement, so the cycle can be repeated for as
    // long as needed. The index runs on into the second loop, which therefore continues at the
    // right move.
    const char* shuffle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    int moves = 0;
    while (GameHasRoomForMove()) {
        PlayText(shuffle[moves++ % 4]);
        ASSERT_LT(GamePly, GameHistorySize);
    }
    // Room for the deepest search line of both searches on top of the last game move.
    EXPECT_LT(GamePly + 2 * MaxPly, GameHistorySize);
    // With the check before it, this fixes the limit exactly: GamePly + 2 * MaxPly equals
    // GameHistorySize - 1, so the game stops neither a ply too late nor one too early.
    EXPECT_GE(GamePly + 1 + 2 * MaxPly, GameHistorySize);
    EXPECT_GT(moves, 400);
    // Playing that many further moves brings GamePly to the last slot of the record,
    // GameHistorySize - 1.
    for (int ply = 0; ply < 2 * MaxPly; ++ply) PlayText(shuffle[moves++ % 4]);
    EXPECT_LT(GamePly, GameHistorySize);
    EXPECT_TRUE(BoardIsConsistent());
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Setting up a position must start the record afresh, or a new game would find it still full.
    EXPECT_TRUE(GameHasRoomForMove());
}

}  // namespace
