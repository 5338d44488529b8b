// The quick reading of whole games' moves against the move reader it stands in for: on
// every text tried, the same move when the reader finds one silently, and nothing otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "support/board_setup.h"

namespace {

// Shapes the reader treats apart: castling spellings, trial forms, malformed and over-long
// squares, annotation marks, wrong promotion letters, the forms that only read as none.
const char* const OddTexts[] = {
    "O-O",   "O-O-O", "0-0",    "0-0-0", "o-o",    "o-o-o", "O-O+",  "O-O-O#", "OO",
    "NxB",   "NB",    "PxN",    "PxNQ",  "QxR",    "BxP",   "KxP",   "RxQ",    "NxBQ",
    "e2-e4", "E4",    "e9",     "i3",    "Ni3",    "N9",    "R1a9",  "Raa",    "Rb",
    "Qd",    "",      "x",      "+",     "e8=K",   "e8=P",  "e1=Q",  "a8=Q+",  "h1=N#",
    "e3!",   "Nf3!?", "ed5?",   "exd6",  "ed",     "de",    "ab",    "hg",     "gh",
    "e7e8",  "e7e8q", "e2e4ab", "e2e4a", "a7a8K",  "Kg1",   "Kc1",   "Ke1g1",  "Qa1b2",
    "Qa1xb2+", "Nb1d2", "N1d2", "Nbd2",  "bf3",    "nf3",   "kd2",   "qd2",    "rd1",
};

// Standard output sent to a scratch file for the life of the object, so that whether a
// call printed is told by the file's growing, without a capture per call.
class OutputToScratchFile {
public:
    OutputToScratchFile() : scratch_(std::tmpfile()), saved_(dup(1)) {
        std::fflush(stdout);
        dup2(fileno(scratch_), 1);
    }
    ~OutputToScratchFile() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        std::fclose(scratch_);
    }
    long Written() {
        std::fflush(stdout);
        return std::ftell(stdout);
    }

private:
    std::FILE* scratch_;
    int saved_;
};

int CheckedTexts = 0;

void ExpectSameReading(OutputToScratchFile& output, const std::string& text, const char* where) {
    const BoardSnapshot before = TakeSnapshot();
    const long start = output.Written();
    const MoveWord quick = QuickMoveFromText(text.c_str());
    EXPECT_EQ(output.Written(), start) << where << " '" << text << "' printed";
    EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "") << where << " '" << text << "'";
    const MoveEntry* entry = ParseMoveText(text.c_str());
    const bool printed = output.Written() != start;
    const MoveWord silent = entry && !printed ? entry->move & MoveIdentityMask : NoMove;
    EXPECT_EQ(quick, silent) << where << " '" << text << "'" << (printed ? " (reported)" : "");
    ++CheckedTexts;
}

// The texts a position's legal moves are written in: SAN with and without its marks,
// coordinates, the pawn captures' short forms, lower-case piece letters.
std::vector<std::string> TextsOfLegalMoves() {
    std::vector<std::string> texts;
    for (MoveWord move : LegalMoves()) {
        MoveListBounds[2] = MoveListBounds[1];
        GenerateAllMoves(1);
        RemoveIllegalMoves();
        FormatMoveSan(move, 1);
        const std::string san = SanText;
        texts.push_back(san);
        texts.push_back(san + "!?");
        std::string bare;
        for (char c : san)
            if (c != 'x' && c != '+' && c != '#' && c != '=') bare += c;
        texts.push_back(bare);
        texts.push_back(Coordinates(move));
        if (san[0] >= 'a' && san[0] <= 'h' && san[1] == 'x') texts.push_back(bare.substr(0, 2));
        if (san[0] >= 'B' && san[0] <= 'R') texts.push_back(static_cast<char>(san[0] + 32) + san.substr(1));
    }
    return texts;
}

// Every piece letter and every pawn form on every square, most of them illegal or ambiguous.
std::vector<std::string> TextsOnEverySquare() {
    std::vector<std::string> texts;
    for (int square = 0; square < 64; ++square) {
        const std::string name = SquareNames[square];
        texts.push_back(name);
        for (const char* piece : {"N", "B", "R", "Q", "K", "P"}) texts.push_back(piece + name);
        for (char file = 'a'; file <= 'h'; ++file) texts.push_back(file + name);
    }
    return texts;
}

void ExpectSameReadingOf(OutputToScratchFile& output, const std::vector<std::string>& texts,
                         const char* where) {
    for (const std::string& text : texts) ExpectSameReading(output, text, where);
}

TEST(QuickMoveText, ReadsAsTheMoveReaderOnThePerftSuite) {
    std::ifstream in(TARVIX_SHARED_DATA "/perft.epd");
    ASSERT_TRUE(in) << TARVIX_SHARED_DATA "/perft.epd";
    OutputToScratchFile output;
    int positions = 0;
    for (std::string line; std::getline(in, line);) {
        const std::string fen = line.substr(0, line.find(';'));
        if (fen.empty()) continue;
        SetUpPosition(fen.c_str());
        ExpectSameReadingOf(output, TextsOfLegalMoves(), fen.c_str());
        ExpectSameReadingOf(output, TextsOnEverySquare(), fen.c_str());
        ExpectSameReadingOf(output, {std::begin(OddTexts), std::end(OddTexts)}, fen.c_str());
        ++positions;
    }
    EXPECT_GT(positions, 100);
}

TEST(QuickMoveText, ReadsAsTheMoveReaderAlongRandomGames) {
    OutputToScratchFile output;
    std::mt19937 rng(2026);
    for (int game = 0; game < 40; ++game) {
        ResetToStartPosition();
        ResetGameState();
        const std::string where = "random game " + std::to_string(game);
        for (int ply = 0; ply < 120; ++ply) {
            ExpectSameReadingOf(output, TextsOfLegalMoves(), where.c_str());
            ExpectSameReadingOf(output, {std::begin(OddTexts), std::end(OddTexts)}, where.c_str());
            const std::vector<MoveWord> legal = LegalMoves();
            if (legal.empty()) break;
            MoveWord move = legal[rng() % legal.size()];
            PlayMove(Board.sideToMove, move);
        }
    }
    EXPECT_GT(CheckedTexts, 100000);
}

// The forms that the fixed cases of the reader's own tests name, where the two must agree.
TEST(QuickMoveText, LeavesToTheReaderWhatItReports) {
    SetUpPosition("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");  // two knights reach d2
    EXPECT_EQ(QuickMoveFromText("Nd2"), NoMove);
    EXPECT_EQ(QuickMoveFromText("Nbd2"), MakeMove(B1, D2));
    SetUpPosition("4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1");  // "NxP" prints its trial
    EXPECT_EQ(QuickMoveFromText("NxP"), NoMove);
    EXPECT_EQ(QuickMoveFromText("Nxd5"), MakeMove(C3, D5));
    SetUpPosition("4k3/8/3p4/4P3/3p4/4P3/8/4K3 w - - 0 1");  // two e-pawns capture towards d
    EXPECT_EQ(QuickMoveFromText("ed"), NoMove);
    EXPECT_EQ(QuickMoveFromText("exd6"), MakeMove(E5, D6));
    SetUpPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(QuickMoveFromText("exd6"), MakeMove(E5, D6) | EnPassantFlag);
    SetUpPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_EQ(QuickMoveFromText("O-O-O"), WhiteCastleQueenSide);
    EXPECT_EQ(QuickMoveFromText("e1g1"), WhiteCastleKingSide);
}

}  // namespace
