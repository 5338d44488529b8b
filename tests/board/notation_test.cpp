// Move text in and out, and the board diagram.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/diagram.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "state/engine_flags.h"
#include "state/log_stream.h"
#include "support/board_setup.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The SAN of the legal move named by its coordinates, formatted against the legal root list.
std::string San(const char* coordinates) {
    const MoveWord move = ParsedMove(coordinates);  // leaves the legal list at ply 1
    EXPECT_NE(move, NoMove) << coordinates;
    const auto count = GenCnt;
    const BoardSnapshot before = TakeSnapshot();
    FormatMoveSan(move, 1);
    EXPECT_EQ(GenCnt, count);
    EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");
    return SanText;
}

TEST(SanText, Cases) {
    const struct {
        const char* fen;
        const char* move;
        const char* san;
    } cases[] = {
        {StartFen, "g1f3", "Nf3"},
        {StartFen, "e2e4", "e4"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
        // Three queens reach c3: the file where it alone tells them apart, else the rank,
        // else both.
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1c3", "Qa1c3"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1c3", "Qcc3"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a3c3", "Q3c3"},
        // A second knight that cannot reach the square needs no disambiguation.
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", "b1d2", "Nd2"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
        {"4k3/8/8/3n4/8/8/8/3QK3 w - - 0 1", "d1d5", "Qxd5"},
        {"k7/4P3/1K6/8/8/8/8/8 w - - 0 1", "e7e8q", "e8=Q#"},
        {"k7/4P3/1K6/8/8/8/8/8 w - - 0 1", "e7e8n", "e8=N"},
        {"3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8q", "exd8=Q+"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8#"},
        // Castling is never marked, not even when it checks or mates.
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O"},
        {"2k5/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", "O-O-O"},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "O-O-O"},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(San(c.move), c.san) << c.fen << " " << c.move;
    }
}

// The standard rule, written apart from the program's: the SAN of a legal piece move
// without its check mark. The source's file is added when no other legal move of a man of
// the kind to the same target starts on that file, else its rank when none starts on that
// rank, else both.
std::string StandardPieceSan(MoveWord move, const std::vector<MoveWord>& legal) {
    const int from = SourceOf(move), to = TargetOf(move);
    bool other = false, same_file = false, same_rank = false;
    for (MoveWord m : legal) {
        if (TargetOf(m) != to || SourceOf(m) == from ||
            PieceOnSquare[SourceOf(m)] != PieceOnSquare[from]) {
            continue;
        }
        other = true;
        same_file |= SourceOf(m) % 8 == from % 8;
        same_rank |= SourceOf(m) / 8 == from / 8;
    }
    std::string san(1, "  NBRQK"[PieceOnSquare[from]]);
    const std::string source = Coordinates(move).substr(0, 2);
    if (other && (!same_file || same_rank)) san += source[0];
    if (other && same_file) san += source[1];
    if (PieceOnSquare[to] != Empty) san += 'x';
    return san + Coordinates(move).substr(2, 2);
}

// Every legal move of the position: its SAN is what the standard rule writes (piece moves),
// fits the record and reads back to the same move.
void ExpectSanOfEveryMove(const char* fen) {
    SetUpPosition(fen);
    const std::vector<MoveWord> legal = LegalMoves();
    for (MoveWord move : legal) {
        const std::string coordinates = Coordinates(move);
        const std::string san = San(coordinates.c_str());
        EXPECT_LE(san.size(), 7u) << fen << " " << coordinates;
        const int piece = PieceOnSquare[SourceOf(move)];
        if (piece != Pawn && !(move & CastleFlag)) {
            const std::string expected = StandardPieceSan(move, legal);
            const std::string mark = san.substr(std::min(san.size(), expected.size()));
            EXPECT_TRUE(san.starts_with(expected) && (mark == "" || mark == "+" || mark == "#"))
                << fen << " " << coordinates << ": " << san << ", expected " << expected;
        }
        EXPECT_EQ(Coordinates(ParsedMove(san.c_str())), coordinates) << fen << " " << san;
    }
}

TEST(SanText, DisambiguationOfTwoAndMorePiecesOfAKind) {
    const struct {
        const char* fen;
        const char* move;
        const char* san;
    } cases[] = {
        // Knights on c3, g3 and c5 reach e4.
        {"4k3/8/8/2N5/8/2N3N1/8/4K3 w - - 0 1", "c3e4", "Nc3e4"},
        {"4k3/8/8/2N5/8/2N3N1/8/4K3 w - - 0 1", "g3e4", "Nge4"},
        {"4k3/8/8/2N5/8/2N3N1/8/4K3 w - - 0 1", "c5e4", "N5e4"},
        // Rooks on a1, a5 and h3 reach a3: a rook never needs both.
        {"4k3/8/8/R7/8/7R/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        {"4k3/8/8/R7/8/7R/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
        {"4k3/8/8/R7/8/7R/8/R3K3 w - - 0 1", "h3a3", "Rha3"},
        // Queens on a1, a3 and c1 reach b2; with a capture and a mate the text is 7 long.
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a3b2", "Q3b2"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1b2", "Qcb2"},
        {"1k6/8/8/8/8/Q7/1n6/Q1Q4K w - - 0 1", "a1b2", "Qa1xb2#"},
        // Four queens around b2: each needs its whole square.
        {"4k3/8/8/8/8/Q1Q5/8/Q1Q1K3 w - - 0 1", "c3b2", "Qc3b2"},
        // Promoted bishops on c1, c5 and g1 reach e3.
        {"4k3/8/8/2B5/8/8/8/2B1K1B1 w - - 0 1", "c1e3", "Bc1e3"},
        {"4k3/8/8/2B5/8/8/8/2B1K1B1 w - - 0 1", "g1e3", "Bge3"},
        {"4k3/8/8/2B5/8/8/8/2B1K1B1 w - - 0 1", "c5e3", "B5e3"},
        // Black queens on a8, a6 and c8 reach b7.
        {"q1q1k3/8/q7/8/8/8/8/4K3 b - - 0 1", "a8b7", "Qa8b7"},
        {"q1q1k3/8/q7/8/8/8/8/4K3 b - - 0 1", "a6b7", "Q6b7"},
        {"q1q1k3/8/q7/8/8/8/8/4K3 b - - 0 1", "c8b7", "Qcb7"},
        // A pinned knight is no other move: Nd2, not Nbd2.
        {"4k3/8/8/7b/8/5N2/8/1N1K4 w - - 0 1", "b1d2", "Nd2"},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(San(c.move), c.san) << c.fen << " " << c.move;
        ExpectSanOfEveryMove(c.fen);
    }
}

TEST(SanText, EveryMoveOfThePerftSuiteReadsBack) {
    std::ifstream in(TARVIX_SHARED_DATA "/perft.epd");
    ASSERT_TRUE(in) << TARVIX_SHARED_DATA "/perft.epd";
    int positions = 0;
    for (std::string line; std::getline(in, line);) {
        const std::string fen = line.substr(0, line.find(';'));
        if (fen.empty()) continue;
        ExpectSanOfEveryMove(fen.c_str());
        ++positions;
    }
    EXPECT_GT(positions, 100);
}

TEST(MoveText, Reading) {
    const struct {
        const char* fen;
        const char* text;
        const char* move;  // "" when the text names no legal move
    } cases[] = {
        {StartFen, "e4", "e2e4"},          {StartFen, "e3", "e2e3"},
        {StartFen, "e2e4", "e2e4"},        {StartFen, "g1f3", "g1f3"},
        {StartFen, "Nf3", "g1f3"},         {StartFen, "nf3", "g1f3"},
        {StartFen, "Pe4", "e2e4"},         {StartFen, "  e4 ", "e2e4"},
        {StartFen, "e2-e4", ""},           {StartFen, "E4", ""},
        {StartFen, "e4!?", "e2e4"},        {StartFen, "d4?", "d2d4"},
        {StartFen, "Nf3!", "g1f3"},        {StartFen, "Nf3?!", "g1f3"},
        {StartFen, "e3!", ""},             {StartFen, "bf3", ""},
        {StartFen, "Ng1f3", "g1f3"},       {StartFen, "e2e4ab", "e2e4"},
        {StartFen, "e2e4a", ""},           {StartFen, "e5", ""},
        {StartFen, "", ""},                {StartFen, "Nf", ""},
        {StartFen, "Qd1", ""},
        // Captures after 1. e4 d5.
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "exd5", "e4d5"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "ed5", "e4d5"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "ed", "e4d5"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "exd5!", ""},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "ed5?", ""},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "ee", ""},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "ef", ""},
        // A capture names a pawn on the next file.
        {"4k3/8/8/4p3/2PP4/8/8/4K3 w - - 0 1", "dxe5", "d4e5"},
        {"4k3/8/8/4p3/2PP4/8/8/4K3 w - - 0 1", "cxe5", ""},
        {"4k3/8/8/4p3/2PP4/8/8/4K3 w - - 0 1", "ce", ""},
        // ... and a pawn: a piece on that square does not make the move.
        {"4k3/8/8/4p3/3B4/8/8/4K3 w - - 0 1", "dxe5", ""},
        {"4k3/8/8/4p3/3Q4/8/8/4K3 w - - 0 1", "de5", ""},
        {"4k3/8/8/8/3K4/8/8/8 w - - 0 1", "de5", ""},
        {"4k3/8/8/3b4/4P3/8/8/4K3 b - - 0 1", "dxe4", ""},
        {"4k3/8/8/4p3/3B4/8/8/4K3 w - - 0 1", "Bxe5", "d4e5"},
        // En passant in the short forms, for Black as well.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "ed", "e5d6"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "ed", "e4d3"},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e5", ""},
        {"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", "e5", "e7e5"},
        // Castling spellings.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "o-o", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O+", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O-O", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O-O#", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0-0", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "o-o-o", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O", "e8g8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "0-0-0", "e8c8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O", ""},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "Kg1", "e1g1"},
        // Castling texts name only the king's castling step, not another man's move there.
        {"4k3/8/8/8/8/8/8/3KR3 w - - 0 1", "O-O", ""},
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "O-O-O", ""},
        {"3kr3/8/8/8/8/8/8/4K3 b - - 0 1", "0-0", ""},
        // Promotions.
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", ""},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "a7a8q"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8Q", "a7a8q"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=Q", "a7a8q"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8Q", "a7a8q"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8q", "a7a8q"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=N", "a7a8n"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8b", "a7a8b"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8", ""},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "axb8=R", "a7b8r"},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "ab8R", "a7b8r"},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "abR", "a7b8r"},
        // Disambiguation read back.
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nfd2", "f3d2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "N1d2", "b1d2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "N3d2", "f3d2"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "R1a3", "a1a3"},
        // Both squares: the first names the source, whatever the other pieces.
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa1c3", "a1c3"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa3c3", "a3c3"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa1xc3+", "a1c3"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa2c3", ""},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa1c4", ""},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Ra1c3", ""},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nb1d2", "b1d2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nf3d2!", "f3d2"},
        // The squares of a piece move must be real file letters and rank digits.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "R1i1", ""},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "R1a9", ""},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "Raa", ""},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "Rb", ""},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "R1a2", "a1a2"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "Raa2", "a1a2"},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        const BoardSnapshot before = TakeSnapshot();
        const MoveWord move = ParsedMove(c.text);
        EXPECT_EQ(move == NoMove ? "" : Coordinates(move), c.move) << c.fen << " '" << c.text << "'";
        EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");
    }
}

TEST(MoveText, OverLongTextIsNoMove) {
    SetUpPosition(StartFen);
    EXPECT_EQ(ParsedMove(std::string(127, ' ').append("e4").c_str()), NoMove);
    EXPECT_EQ(ParsedMove(std::string(4000, 'e').c_str()), NoMove);
    EXPECT_EQ(ParsedMove(std::string(125, ' ').append("e4").c_str()), MakeMove(E2, E4));
}

// What a parse prints on standard output.
std::string PrintedByParse(const char* fen, const char* text, MoveWord& move) {
    SetUpPosition(fen);
    testing::internal::CaptureStdout();
    move = ParsedMove(text);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

constexpr const char* TwoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
constexpr const char* TwoKnightsDiagram =
    "\nwhite  \n"
    ". . . . k . . . \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . . N . . \n"
    ". . . . . . . . \n"
    ". N . . K . . . \n"
    "\n";

TEST(MoveText, AmbiguityIsReported) {
    MoveWord move = NoMove;
    EXPECT_EQ(PrintedByParse(TwoKnights, "Nd2", move),
              std::string("Ambiguous move: Nd2 Nd2\n") + TwoKnightsDiagram);
    EXPECT_EQ(move, NoMove);
    EXPECT_EQ(PrintedByParse(TwoKnights, "N x d2+", move),
              std::string("Ambiguous move: N x d2+ Nd2\n") + TwoKnightsDiagram);
    EXPECT_EQ(PrintedByParse("4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "Raa3", move).substr(0, 26),
              "Ambiguous move: Raa3 Raa3\n");
    EXPECT_EQ(move, NoMove);
    EXPECT_EQ(PrintedByParse(TwoKnights, "Nbd2", move), "");
    EXPECT_EQ(move, MakeMove(B1, D2));

    // Two e-pawns that can both capture towards the d-file.
    const std::string output = PrintedByParse("4k3/8/3p4/4P3/3p4/4P3/8/4K3 w - - 0 1", "ed", move);
    EXPECT_EQ(output.substr(0, 21), "Ambiguous move: ed ed");
    EXPECT_EQ(move, NoMove);
}

TEST(MoveText, TrialForm) {
    MoveWord move = NoMove;
    EXPECT_EQ(PrintedByParse("4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1", "NxP", move), "Trying c3d5: Y  ");
    EXPECT_EQ(move, MakeMove(C3, D5));
    EXPECT_EQ(PrintedByParse("4k3/p7/8/3p4/8/2N5/8/4K3 w - - 0 1", "NP", move),
              "Trying c3d5: Y  Trying c3a7: N  ");
    EXPECT_EQ(move, MakeMove(C3, D5));
    EXPECT_EQ(PrintedByParse("4k3/p7/8/8/8/2N5/8/4K3 w - - 0 1", "NxP", move), "Trying c3a7: N  ");
    EXPECT_EQ(move, NoMove);
    const std::string both = PrintedByParse("4k3/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1", "NxP", move);
    EXPECT_EQ(both.substr(0, 55), "Trying c3d5: Y  Trying e3d5: Y  Ambiguous move: NxP NP\n");
    EXPECT_EQ(move, NoMove);
    // A promotion letter after the victim; anything longer names no move.
    EXPECT_EQ(PrintedByParse("n3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "PxNQ", move), "Trying b7a8: Y  ");
    EXPECT_EQ(move, MakeMove(B7, A8) | (Queen << 12));
    EXPECT_EQ(PrintedByParse("n3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "PxN", move), "Trying b7a8: N  ");
    EXPECT_EQ(PrintedByParse("n3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "PNQQ", move), "");
    EXPECT_EQ(move, NoMove);
}

TEST(MoveText, Letters) {
    const char* pieces = "PNBRQKpnrqk";
    const int codes[] = {Pawn, Knight, Bishop, Rook, Queen, King, Pawn, Knight, Rook, Queen, King};
    for (int i = 0; pieces[i]; ++i) EXPECT_EQ(PieceFromLetter(pieces[i]), codes[i]) << pieces[i];
    for (char other : {'b', 'x', 'E', ' ', '1', '\0'}) EXPECT_EQ(PieceFromLetter(other), Empty);
}

TEST(MoveText, Coordinates) {
    EXPECT_STREQ(MoveToCoordinates(MakeMove(E2, E4)), "e2e4");
    EXPECT_STREQ(MoveToCoordinates(MakeMove(E7, E8) | (Queen << 12)), "e7e8Q");
    SetFlags(XboardMode);
    EXPECT_STREQ(MoveToCoordinates(MakeMove(E7, E8) | (Knight << 12)), "e7e8n");
    ClearFlags(XboardMode);
    EXPECT_STREQ(MoveToCoordinates(WhiteCastleQueenSide), "e1c1");
}

std::string Diagram() {
    std::FILE* file = std::tmpfile();
    std::FILE* saved = LogStream;
    LogStream = file;
    DrawBoardText();
    LogStream = saved;
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(Diagram, Texts) {
    SetUpPosition(StartFen);
    const std::string start = Diagram();
    EXPECT_EQ(start,
              "\nwhite  KQkq\n"
              "r n b q k b n r \n"
              "p p p p p p p p \n"
              ". . . . . . . . \n"
              ". . . . . . . . \n"
              ". . . . . . . . \n"
              ". . . . . . . . \n"
              "P P P P P P P P \n"
              "R N B Q K B N R \n"
              "\n");
    PlayText("e4");
    EXPECT_EQ(Diagram().substr(0, 19), "\nblack  KQkq  e3\nr ");
    SetUpPosition(TwoKnights);
    EXPECT_EQ(Diagram(), TwoKnightsDiagram);
    SetUpPosition("r3k3/8/8/8/8/8/8/4K2R b Kq - 0 1");
    EXPECT_EQ(Diagram().substr(0, 11), "\nblack  Kq\n");
}

}  // namespace
