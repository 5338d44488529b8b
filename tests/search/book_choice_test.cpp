/*
 * Writes small opening books to disk, loads them through the real reader and checks which moves
 * the engine finds and plays from them. A book holds no moves, only keys of positions with their
 * results, so the tests get each record's key by playing a move and taking it back. The fixture
 * starts from the initial position in engine mode and restores the book settings that the tests
 * change. The tests go from table size through candidates and policies to a full search.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "files/book.h"
#include "files/book_table.h"
#include "files/book_test_support.h"
#include "search/iterate.h"
#include "search/search_counters.h"
#include "search/search_positions.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/game_state.h"
#include "support/board_setup.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The key of the position that the move named by text leads to.
std::uint64_t KeyAfter(MoveWord move) {
    // The move is played on the real board and taken back at once, so the caller's position is
    // unchanged. TakeBackMove gets side ^ 1, the side to move once the move has been played.
    const int side = Board.sideToMove;
    MoveWord played = move;
    PlayMove(side, played);
    const std::uint64_t key = PositionKey;
    TakeBackMove(side ^ 1, played);
    return key;
}
// The text is parsed against the current board, so the position must be set up before this is
// called.
std::uint64_t KeyAfter(const char* text) { return KeyAfter(ParsedMove(text)); }

// Book tests in engine mode: the choosing form prints nothing there.
class BookChoice : public BookFolderTest {
  protected:
    void SetUp() override {
        BookFolderTest::SetUp();
        SetFlags(XboardMode);
        // Policy and pick count are globals that outlive a test; TearDown puts these values back.
        savedPolicy_ = BookPolicy;
        savedPickCount_ = BookPickCount;
        SetUpPosition(StartFen);
    }
    void TearDown() override {
        ClearFlags(XboardMode);
        BookPolicy = savedPolicy_;
        BookPickCount = savedPickCount_;
        BookFolderTest::TearDown();
    }

    // Writes a book of the positions after the given moves of the start position.
    void WriteBookOfMoves(const std::vector<std::pair<const char*, BookRecordValues>>& moves) {
        std::vector<BookRecordValues> records;
        // Each pair is copied, so the key is filled in on the copy. Callers write 0 in its place,
        // followed by wins, losses and draws.
        for (auto [text, counts] : moves) {
            counts.key = KeyAfter(text);
            records.push_back(counts);
        }
        WriteBookFile(BookBytes(records));
        BookSearched = 0;
    }

  private:
    int savedPolicy_ = 0;
    int savedPickCount_ = 0;
};

TEST_F(BookChoice, PlayTableHasMoreThanTwiceTheSlotsOfTheLargerCount) {
    // stored is the count written into the book, records the number of entries really there, and
    // bits the table size as a power of two. With the margin of 1.06, a stored 1000 becomes 1060,
    // doubled 2120; that is more than 2048, so the table takes 4096 slots, 12 bits.
    struct Case {
        std::uint32_t stored;
        int records;
        int bits;
    } cases[] = {
        {0, 0, 1},    {1, 1, 2},   {100, 100, 8},
        {1, 12, 5},                  // understated: the records count (12 × 1.06 → 13)
        {0xFFFFFFFFu, 3, 23},        // a count no book can have: the size is capped
        {1000, 10, 12},              // overstated: the count, as a sound book would get
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.records);
        std::vector<BookRecordValues> records;
        // Starting from i + 1 avoids a zero key, and an odd multiplier modulo 2^64 gives every
        // record a different key, so the number of positions must equal the number of records.
        for (int i = 0; i < c.records; ++i)
            records.push_back({0x9E3779B97F4A7C15ull * static_cast<unsigned>(i + 1), 1, 0, 0});
        WriteBookFile(BookBytes(records, c.stored));
        BookSearched = 0;
        ASSERT_EQ(LoadBookForPlay(true), BookDone);
        EXPECT_EQ(BookTableBits, c.bits);
        EXPECT_EQ(BookPositions, c.records);
    }
}

TEST_F(BookChoice, CandidatesCarryTheirGamesAndWeights) {
    WriteBookOfMoves({{"e4", {0, 10, 0, 0}}, {"d4", {0, 1, 1, 2}}, {"Nf3", {0, 0, 3, 1}},
                      {"c4", {0, 0, 0, 0}}});
    ASSERT_EQ(LoadBookForPlay(true), BookDone);
    BookCandidateList list;
    FindBookCandidates(list);
    // Keyed by move, so the comparison does not depend on the order in which candidates are found.
    std::map<MoveWord, std::vector<int>> found;
    for (int i = 0; i < list.count; ++i) {
        const BookCandidate& c = list.entries[i];
        found[c.move] = {c.weight, c.wins, c.losses, c.draws};
    }
    // Half of the draws is added to the wins in whole numbers: for Nf3, 1 / 2 gives 0, so its one
    // draw in four games leaves the weight at 0.
    const std::map<MoveWord, std::vector<int>> expected = {
        {ParsedMove("e4"), {105, 10, 0, 0}},  // 100 + 10 / 2
        {ParsedMove("d4"), {50, 1, 1, 2}},    // (1 + 1) × 100 / 4
        {ParsedMove("Nf3"), {0, 0, 3, 1}},
        {ParsedMove("c4"), {0, 0, 0, 0}},     // no games: weight 0
    };
    EXPECT_EQ(found, expected);
}

TEST_F(BookChoice, PoliciesPickTheirMove) {
    // The weights are 105, 50 and 0, so BookWorst takes a move that has no weight at all.
    WriteBookOfMoves({{"e4", {0, 10, 0, 0}}, {"d4", {0, 1, 1, 2}}, {"Nf3", {0, 0, 3, 1}}});
    struct Case {
        int policy;
        const char* move;
    } cases[] = {{BookBest, "e4"}, {BookWorst, "Nf3"}};
    for (const Case& c : cases) {
        BookPolicy = c.policy;
        // Cleared for each policy, so that the pick of the previous round cannot pass for this
        // one.
        RootBestMove = NoMove;
        EXPECT_EQ(ConsultOpeningBook(0), BookDone);
        EXPECT_EQ(RootBestMove, ParsedMove(c.move)) << c.move;
    }
    BookPolicy = BookOff;  // runs, but chooses nothing
    RootBestMove = NoMove;
    EXPECT_EQ(ConsultOpeningBook(0), BookDone);
    EXPECT_EQ(RootBestMove, NoMove);
}

TEST_F(BookChoice, OnDrawsAmongTheBestInProportionToWeight) {
    // Weights 61, 50, 40 and 0.
    WriteBookOfMoves({{"e4", {0, 3, 1, 1}}, {"d4", {0, 1, 1, 2}}, {"c4", {0, 0, 0, 5}},
                      {"Nf3", {0, 0, 3, 1}}});
    BookPolicy = BookPrefer;
    // A fixed seed makes the run of picks repeatable with a given C library.
    std::srand(12345);
    for (int pickCount : {3, 2, 4}) {
        BookPickCount = pickCount;
        std::map<MoveWord, int> picks;
        constexpr int Draws = 3000;
        for (int i = 0; i < Draws; ++i) {
            ASSERT_EQ(ConsultOpeningBook(0), BookDone);
            ++picks[RootBestMove];
        }
        SCOPED_TRACE(pickCount);
        EXPECT_EQ(picks.count(ParsedMove("Nf3")), 0u);  // weight 0 is never played
        // Two picks share 61 + 50 = 111. Three share 61 + 50 + 40 = 151, and a fourth adds Nf3
        // with 0, so the total stays the same. With three picks, e4 is expected 3000 × 61 / 151 =
        // 1211 times, give or take 150.
        const int total = pickCount == 2 ? 111 : 151;
        EXPECT_NEAR(picks[ParsedMove("e4")], Draws * 61 / total, Draws / 20);
        EXPECT_NEAR(picks[ParsedMove("d4")], Draws * 50 / total, Draws / 20);
        EXPECT_NEAR(picks[ParsedMove("c4")], pickCount == 2 ? 0 : Draws * 40 / total,
                    Draws / 20);
    }
}

TEST_F(BookChoice, NoMoveWhenTheBestHaveNoWeightOrTheBookLacksThePosition) {
    BookPolicy = BookPrefer;
    // Again a single draw is halved to 0, so c4 weighs nothing in spite of it.
    WriteBookOfMoves({{"e4", {0, 0, 2, 0}}, {"d4", {0, 0, 0, 0}}, {"c4", {0, 0, 5, 1}}});
    EXPECT_EQ(ConsultOpeningBook(0), BookNoCandidate);
    BookPickCount = 0;
    EXPECT_EQ(ConsultOpeningBook(0), BookNoCandidate);
    BookPickCount = 3;

    PlayText("Nf3");  // a position the book does not hold
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConsultOpeningBook(0), BookNoCandidate);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // quiet in engine mode
}

TEST_F(BookChoice, ASearchAfterAFruitlessLookUpIsTheSearchWithoutABook) {
    WriteBookOfMoves({{"e4", {0, 10, 0, 0}}});
    struct Outcome {
        std::int64_t nodes;
        MoveWord move;
        bool operator==(const Outcome&) const = default;
    };
    const auto search = [](int policy) {
        SetUpSearchPosition("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8");
        SetFlags(XboardMode);
        BookPolicy = policy;
        MovesOutOfBook = 0;
        // A fixed depth, so that the node counts can be compared from one run to the next.
        DepthLimit = 4;
        testing::internal::CaptureStdout();
        Iterate();
        testing::internal::GetCapturedStdout();
        DepthLimit = 0;
        return Outcome{TotalNodes(), GameHistory[0].move & MoveIdentityMask};
    };
    const Outcome withoutBook = search(BookOff);
    const Outcome withBook = search(BookPrefer);  // the book has nothing for the position
    // Shows that the second search did load the book; otherwise equal results would prove nothing
    // about the look-up.
    EXPECT_EQ(BookLoaded, 1);
    EXPECT_EQ(withBook, withoutBook);
}

TEST_F(BookChoice, APositionWithMoreMovesThanAGameCanHave) {
    // Ten queens: one legal move more than any position of a game can have.
    SetUpPosition("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KBQ w - - 0 1");
    const std::vector<MoveWord> legal = LegalMoves();
    // 218 is the known maximum for positions that a game can reach.
    ASSERT_GT(legal.size(), 218u);
    std::vector<BookRecordValues> records;
    // Every legal move gets a record, so the candidates outnumber the room in the list.
    for (MoveWord move : legal) records.push_back({KeyAfter(move), 1, 0, 0});
    WriteBookFile(BookBytes(records));
    ASSERT_EQ(LoadBookForPlay(true), BookDone);

    BookCandidateList list;
    testing::internal::CaptureStdout();
    FindBookCandidates(list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Too many matches in book.\n\n");
    EXPECT_EQ(list.count, MaxBookCandidates);
    // The list keeps the first moves in generation order and drops what does not fit.
    for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.entries[i].move, legal[i] & MoveIdentityMask);
}

}  // namespace
