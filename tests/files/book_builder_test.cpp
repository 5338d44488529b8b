/*
 * Checks how game results are tallied into the opening book, first by single calls on a nearly
 * full table, then through a whole compilation. The tests work on global state: the board,
 * GamePly, PositionKey and the book table, which the base fixture releases before and after each
 * test. The larger test counts results itself while replaying random games, compiles the same
 * games from PGN, loads the resulting book and compares its candidates with those counts at each
 * replayed position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/start_position.h"
#include "files/book.h"
#include "files/book_table.h"
#include "files/book_test_support.h"
#include "files/file_handle.h"
#include "state/engine_flags.h"
#include "support/board_setup.h"
#include "support/random_games.h"

namespace {

using Counts = std::array<int, 3>;  // wins, losses, draws of the side that moved

class BookBuilding : public BookFolderTest {
  protected:
    // A building table holding count made-up keys.
    void FillTable(int bits, int count) {
        // Multiples of one odd constant give distinct keys. Each record has one win and no loss,
        // so an entry with both can only come from a test's own tallies.
        std::vector<BookRecordValues> records;
        for (int i = 1; i <= count; ++i) records.push_back({0xABCDEF0123ull * i, 1, 0, 0});
        WriteBookFile(BookBytes(records));
        FileHandle file(std::fopen("book.dat", "rb"));
        std::fseek(file.get(), BookHeaderSize, SEEK_SET);
        // The size has to be set before the records are loaded; 5 bits give 32 slots. A failed
        // ASSERT below leaves just this helper, and the calling test goes on.
        BookTableBits = bits;
        ASSERT_EQ(LoadBookRecords(file.get()), BookDone);
    }
};

TEST_F(BookBuilding, TallyStopsAtThePlyLimitAndAtAFullTable) {
    FillTable(5, 30);  // 32 slots: new positions are refused beyond 30.4
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    PlayText("e4");
    // The 30 loaded positions are below 30.4, so one more fits. At 31 the table still counts a
    // known position again but refuses a new one.
    EXPECT_EQ(BookTallyPosition(1, White), BookDone);
    EXPECT_EQ(BookPositions, 31);
    EXPECT_EQ(BookTallyPosition(2, White), BookDone);  // the same position again
    PlayText("e5");
    EXPECT_EQ(BookTallyPosition(1, Black), BookTableFull);
    EXPECT_EQ(BookPositions, 31);
    const BookEntry* e4 = nullptr;
    for (std::uint32_t i = 0; i < BookSlotCount(); ++i)
        if (BookTable[i].wins == 1 && BookTable[i].losses == 1) e4 = &BookTable[i];
    ASSERT_NE(e4, nullptr);  // a win and a loss for White

    // The position after e5 would still meet a full table, so the expected result also shows that
    // the ply limit is tested first.
    GamePly = 21;  // the 22nd half-move
    EXPECT_EQ(BookTallyPosition(1, White), BookPlyTooLate);
}

// Random legal games by strong players on both sides, compiled; then every position of
// every game is asked for its book moves, which must be legal and carry exactly the
// results counted here.
TEST_F(BookBuilding, RandomGamesCompileToTheCountsOfTheirPositions) {
    constexpr const char* ResultTags[] = {"", "1-0", "0-1", "1/2-1/2", "*"};
    std::mt19937 rng(20240601);
    std::vector<RandomGame> games;
    std::vector<int> results;
    std::string pgn;
    for (int i = 0; i < 300; ++i) {
        games.push_back(MakeRandomGame(rng, i, 40));
        // Gives 1 to 4. The empty tag at index 0 lets the same number serve as result code and as
        // index into ResultTags.
        results.push_back(1 + static_cast<int>(rng() % 4));
        pgn += std::string("[WhiteTitle \"GM\"]\n[BlackTitle \"IM\"]\n[Result \"") +
               ResultTags[results.back()] + "\"]\n" + games.back().pgn;
    }
    std::map<std::uint64_t, Counts> expected;
    for (std::size_t g = 0; g < games.size(); ++g) {
        ResetToStartPosition();
        ResetGameState();
        const std::vector<MoveWord>& moves = games[g].moves;
        for (std::size_t ply = 0; ply < moves.size() && ply <= 20; ++ply) {
            MoveWord move = moves[ply];
            const int mover = Board.sideToMove;
            PlayMove(mover, move);
            // The key is read after the move, so different move orders that reach one position
            // share its counts. The lookup also inserts a zero entry, so positions from "*" games
            // are expected in the book with counts 0, 0, 0.
            Counts& counts = expected[PositionKey];
            const bool whiteMoved = mover == White;
            // Counts are from the mover's view: a 1-0 game adds a win to positions White moved
            // into and a loss to those Black moved into.
            if (results[g] == 1) ++counts[whiteMoved ? 0 : 1];
            if (results[g] == 2) ++counts[whiteMoved ? 1 : 0];
            if (results[g] == 3) ++counts[2];
        }
    }
    std::FILE* file = std::fopen("games.pgn", "w");
    ASSERT_NE(file, nullptr);
    std::fputs(pgn.c_str(), file);
    std::fclose(file);

    testing::internal::CaptureStdout();
    CompileBookFromPgn("games.pgn");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Games compiled: 300\n"), std::string::npos) << printed;
    // The closing space keeps a longer number from passing: 500 does not match 5001.
    EXPECT_NE(printed.find("New & unique added: " + std::to_string(expected.size()) + " "),
              std::string::npos)
        << printed;

    SetFlags(XboardMode);
    ASSERT_EQ(LoadBookForPlay(true), BookDone);
    ClearFlags(XboardMode);
    EXPECT_EQ(BookPositions, static_cast<int>(expected.size()));
    int checked = 0;
    for (const RandomGame& game : games) {
        ResetToStartPosition();
        ResetGameState();
        for (std::size_t ply = 0; ply < game.moves.size() && ply <= 20; ++ply) {
            const std::vector<MoveWord> legal = LegalMoves();
            std::map<MoveWord, Counts> listed;
            BookCandidateList list;
            FindBookCandidates(list);
            for (int i = 0; i < list.count; ++i) {
                const BookCandidate& c = list.entries[i];
                EXPECT_NE(std::find(legal.begin(), legal.end(), c.move), legal.end());
                listed[c.move] = {c.wins, c.losses, c.draws};
            }
            // Exactly the legal moves into booked positions, with their counts.
            std::map<MoveWord, Counts> booked;
            for (MoveWord move : legal) {
                MoveWord played = move;
                PlayMove(Board.sideToMove, played);
                // PositionKey follows the board, so the lookup has to come before the move is
                // taken back.
                const auto found = expected.find(PositionKey);
                TakeBackMove(Board.sideToMove, played);
                if (found != expected.end()) booked[move] = found->second;
            }
            EXPECT_EQ(listed, booked) << "game ply " << ply;
            ++checked;
            MoveWord move = game.moves[ply];
            PlayMove(Board.sideToMove, move);
        }
    }
    // Guards against a pass in which hardly any position was compared; 300 games of up to 21 plies
    // give at most 6300.
    EXPECT_GT(checked, 1000);
}

}  // namespace
