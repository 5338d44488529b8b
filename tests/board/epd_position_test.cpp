// Setting up positions from FEN and EPD texts, and judging them.
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/epd_position.h"
#include "board/eval_masks.h"
#include "board/keys.h"
#include "board/tables.h"
#include "support/board_setup.h"

namespace {

TEST(EpdSetUp, EmptyBoard) {
    EXPECT_EQ(SetBoardFromEpd("8/8/8/8/8/8/8/8 w - -"), 0);
    EXPECT_EQ(Board.occupied, 0u);
    EXPECT_EQ(Board.kingSquare[White], 48);
    EXPECT_EQ(Board.kingSquare[Black], 48);
    EXPECT_EQ(Phase, 8);
    EXPECT_EQ(PositionIsPlausible(), 0);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST(EpdSetUp, FullPosition) {
    EXPECT_EQ(SetBoardFromEpd("r3k2r/pppq1ppp/2n5/3pP3/8/5N2/PPP2PPP/R3K2R w KQkq d6 0 9"), 0);
    EXPECT_EQ(Board.sideToMove, White);
    EXPECT_EQ(Board.castleRights, 15);
    EXPECT_EQ(Board.epSquare, D6);
    EXPECT_EQ(Board.kingSquare[White], E1);
    EXPECT_EQ(Board.kingSquare[Black], E8);
    EXPECT_EQ(PieceOnSquare[C6], Knight);
    EXPECT_EQ(Board.material[White], 8 * 100 + 350 + 2 * 550 - 100);
    EXPECT_EQ(Board.pieceMaterial[Black], 350 + 1100 + 2 * 550);
    EXPECT_EQ(MoveCountOnSquare[C6], 1);
    EXPECT_EQ(MoveCountOnSquare[A1], 0);
    EXPECT_EQ(Phase, PhaseFromMaterial());
    EXPECT_EQ(PositionIsPlausible(), 1);
    EXPECT_TRUE(BoardIsConsistent());
    // The clock fields change nothing.
    const std::uint64_t key = PositionKey;
    EXPECT_EQ(SetBoardFromEpd("r3k2r/pppq1ppp/2n5/3pP3/8/5N2/PPP2PPP/R3K2R w KQkq d6"), 0);
    EXPECT_EQ(PositionKey, key);
}

TEST(EpdSetUp, CastlingLettersNeedTheirMen) {
    EXPECT_EQ(SetBoardFromEpd("r3k2r/8/8/8/8/8/8/4K3 w kq -"), 0);
    EXPECT_EQ(Board.castleRights, BlackKingSideCastle | BlackQueenSideCastle);
    EXPECT_EQ(SetBoardFromEpd("r3k3/8/8/8/8/8/8/4K3 w kq -"), 0);  // no rook on h8
    EXPECT_EQ(Board.castleRights, BlackQueenSideCastle);
    EXPECT_EQ(SetBoardFromEpd("r3k3/8/8/8/8/8/8/R3K2R w qKqQ -"), 0);  // any order, repeats
    EXPECT_EQ(Board.castleRights, 11);
    EXPECT_EQ(SetBoardFromEpd("r3k3/8/8/8/8/8/8/R2K3R w KQ -"), 0);  // king not on e1
    EXPECT_EQ(Board.castleRights, 0);
}

TEST(EpdSetUp, Operations) {
    EXPECT_EQ(SetBoardFromEpd("4k3/8/8/8/8/8/8/4K2R w K - bm Qg6 Qh5; id \"pos.4\";"), 0);
    EXPECT_STREQ(BestMoves, "Qg6 Qh5");
    EXPECT_STREQ(EpdId, "\"pos.4\"");
    EXPECT_EQ(SetBoardFromEpd("4k3/8/8/8/8/8/8/4K2R w K - id\"x\";"), 0);
    EXPECT_STREQ(EpdId, "\"x\"");
    EXPECT_STREQ(BestMoves, "");
    EXPECT_EQ(SetBoardFromEpd("4k3/8/8/8/8/8/8/4K2R w K - bm ;"), 0);
    EXPECT_STREQ(BestMoves, "");
    EXPECT_EQ(SetBoardFromEpd(("4k3/8/8/8/8/8/8/4K2R w K - bm " + std::string(100, 'N')).c_str()), 0);
    EXPECT_EQ(std::string(BestMoves), std::string(63, 'N'));
    EXPECT_EQ(SetBoardFromEpd(("4k3/8/8/8/8/8/8/4K2R w K - id " + std::string(100, 'i')).c_str()), 0);
    EXPECT_EQ(std::string(EpdId), std::string(31, 'i'));
}

TEST(EpdSetUp, MalformedTextsLeaveAConsistentBoard) {
    const char* malformed[] = {
        "9/8/8/8/8/8/8/8 w - -",              // nine files
        "4k4/8/8/8/8/8/8/4K3 w - -",          // a rank adding up to more than 8
        "4k3p/8/8/8/8/8/8/4K3 w - -",
        "4k3/8/8/8/8/8/8/4K3/p w - -",        // a man after the last rank
        "4k3/8/8/8/8/8/8/4K3",                // the text ends in the placement
        "4k3/8/8/8/8/8/8/4K3 x - -",          // no side
        "4k3/8/8/8/8/8/8/4K3 w",              // the text ends after the side
        "4k3/8/8/8/8/8/8/4K3 wb - -",
        "4k3/8/8/8/8/8/8/4K2R w KX -",        // a bad castling letter
        "4k3/8/8/8/8/8/8/4K2R w -K -",        // "-" not followed by a blank
        "4k3/8/8/8/8/8/8/4K2R w K e4",        // an en-passant square on rank 4
        "4k3/8/8/8/8/8/8/4K2R w K i3",
        "4k3/8/8/8/8/8/8/4K2R w K",
        "",
        "x",
    };
    for (const char* text : malformed) {
        SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        EXPECT_EQ(SetBoardFromEpd(text), 1) << text;
        const char* inconsistency = BoardInconsistency();
        EXPECT_EQ(inconsistency, nullptr) << text << ": " << inconsistency;
        EXPECT_EQ(Board.epSquare, -1) << text;
        EXPECT_EQ(Phase, PhaseFromMaterial()) << text;
    }
    // What was read stays: here the men and the side to move.
    EXPECT_EQ(SetBoardFromEpd("4k3/8/8/8/8/8/8/4K2R b KX -"), 1);
    EXPECT_EQ(Board.sideToMove, Black);
    EXPECT_EQ(PieceOnSquare[H1], Rook);
    EXPECT_EQ(Board.castleRights, WhiteKingSideCastle);
    // A trailing "/" after the eighth rank is accepted.
    EXPECT_EQ(SetBoardFromEpd("4k3/8/8/8/8/8/8/4K3/ w - -"), 0);
    EXPECT_EQ(SetBoardFromEpd("4k3/8/8/8/8/8/8/4K3 b - e3"), 0);
    EXPECT_EQ(Board.epSquare, E3);
}

TEST(EpdSetUp, UnrealEnPassantSquaresAreDropped) {
    const struct {
        const char* fen;
        int kept;  // the square that survives, -1 when dropped
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", D6},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", D3},
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6", -1},   // Black to move: not a rank-6 square
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", -1},    // no pawn in front
        {"4k3/8/8/3PP3/8/8/8/4K3 w - d6", -1},   // an own pawn in front
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", -1}, // the square is occupied
        {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6", -1}, // the pawn cannot have come from d7
        {"4k3/8/8/8/8/8/3P4/4K3 w - d3", -1},    // a third-rank square with White to move
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetBoardFromEpd(c.fen), 0) << c.fen;
        ClearUnrealEnPassantSquare();
        EXPECT_EQ(Board.epSquare, c.kept) << c.fen;
        EXPECT_TRUE(BoardIsConsistent()) << c.fen;
    }
}

TEST(EpdSetUp, BogusSquareNeverReachesTheGenerator) {
    // Set up with a square a capture could misuse: a white pawn could "capture" onto d3.
    SetUpPosition("4k3/8/8/8/8/8/2P5/4K3 w - d3 0 1");
    EXPECT_EQ(Board.epSquare, -1);
    for (MoveWord move : LegalMoves()) EXPECT_FALSE(move & EnPassantFlag);
}

TEST(Plausibility, Tests) {
    const struct {
        const char* fen;
        int plausible;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 1},
        {"4k3/8/8/8/8/8/8/3KK3 w - -", 0},      // two white kings
        {"8/8/8/8/8/8/8/4K3 w - -", 0},         // no black king
        {"4k3/8/8/8/8/8/8/4R1K1 w - -", 0},     // the side to move gives check
        {"4k3/8/8/8/8/8/8/4R1K1 b - -", 1},     // the side to move is in check
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 1},
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", 0},    // no pawn in front of the square
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", 1},
        {"4k3/8/8/8/8/8/8/4K2R w K -", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetBoardFromEpd(c.fen), 0) << c.fen;
        EXPECT_EQ(PositionIsPlausible(), c.plausible) << c.fen;
    }
    // A right whose rook is no longer at home.
    EXPECT_EQ(SetBoardFromEpd("4k3/8/8/8/8/8/8/4K2R w K -"), 0);
    Board.pieceSets[White][Rook] = SquareBit[G1];
    EXPECT_EQ(PositionIsPlausible(), 0);
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

}  // namespace
