/*
 * Checks the PGN scanner by feeding it short texts and looking at what each call leaves behind.
 * ScanPgnGame reads one game per call from the input set before it, plays the moves on the global
 * board and fills GameHistory, GameTags, MoveComments and ResultCode. It returns 0 for a game
 * read, 1 for an error or an input that ends inside a game, and 2 when nothing is left. Callers
 * reset to the start position before each game and detach the input with SetPgnInput(nullptr)
 * before the file handle goes away. ScanToLoad keeps tags and comments, while ScanToBook plays the
 * moves without storing them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/game_tags.h"
#include "board/history.h"
#include "board/start_position.h"
#include "files/pgn_reader.h"
#include "support/board_setup.h"
#include "support/pgn_text.h"

namespace {

// Builds legal move text of any length: the knights go out and back, so the position repeats after
// four half-moves. Move numbers stand before White's moves, so Shuffle(3) gives "1. Nf3 Nf6 2. Ng1
// ". The text ends in a space, ready for a result to be appended.
std::string Shuffle(int halfMoves) {
    const char* const sans[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string text;
    for (int ply = 0; ply < halfMoves; ++ply) {
        if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
        text += sans[ply % 4];
        text += ' ';
    }
    return text;
}

// Loads the first game of text as "pgnload" does, without the diagram.
int LoadGame(const std::string& text) {
    // The handle has to live until the scan is over, and the reader lets go of the stream before
    // the handle leaves scope.
    FileHandle file = StartReading(text, ScanToLoad);
    ResetToStartPosition();
    const int result = ScanPgnGame();
    SetPgnInput(nullptr);
    return result;
}

// Each list holds the results of successive calls up to the first one that is not 0. A finished
// last game therefore gives 0 and then 2, while a game cut off by the end of the input gives 1 at
// once.
TEST(PgnScanner, ResultsOfSuccessiveGames) {
    struct Case {
        const char* text;
        std::vector<int> results;
    } cases[] = {
        {"", {2}},
        {"\n \t\r\n\n", {2}},
        {"% an escaped line\n", {2}},
        {"1. e4 e5 1-0\n\n[Event \"two\"]\n\n1. d4 *\n", {0, 0, 2}},
        // No result: the next game's tags end the game, and the next call reads them.
        {"1. e4 e5\n[Event \"two\"]\n1. d4 0-1", {0, 0, 2}},
        // The input ends after something of the game: tags only, or inside any token.
        {"[Event \"x\"]\n", {1}},
        {"[Event \"unclosed\n", {1}},
        {"[Event", {1}},
        {"1. e4 {unclosed", {1}},
        {"1. e4 (1. d4 (1. c4", {1}},
        {"{", {1}},
        {"1. e4 e5", {1}},
        {"1. e4 *", {0, 2}},
        // An error ends the reading with 1.
        {"1. e4 e5 2. Ke3 *\n[Event \"two\"]\n", {1}},
    };
    // Both modes must split the input into games in the same way, whatever they store.
    for (const Case& c : cases) {
        EXPECT_EQ(ScanResults(c.text, ScanToLoad), c.results) << c.text;
        EXPECT_EQ(ScanResults(c.text, ScanToBook), c.results) << c.text;
    }
}

// A stream that gives its text, then fails every read as a failing disk would.
struct FailingSource {
    std::string text;
    // Bytes handed out so far; once it equals the text's size, the next read fails.
    std::size_t offset = 0;
};

// Read callback for fopencookie: returns the number of bytes copied, or -1 with errno set. For "1.
// e4" a large enough buffer gets 5 bytes from the first call, and the second call fails. An empty
// text fails on the first call.
ssize_t ReadThenFail(void* cookie, char* buffer, size_t size) {
    auto* source = static_cast<FailingSource*>(cookie);
    if (source->offset == source->text.size()) {
        errno = EIO;
        return -1;
    }
    const std::size_t count = std::min(size, source->text.size() - source->offset);
    std::memcpy(buffer, source->text.data() + source->offset, count);
    source->offset += count;
    return static_cast<ssize_t>(count);
}

// GamePly is the index of the last recorded move, and -1 after a reset. A failure between games
// thus leaves -1, while one after "1. d4" leaves 0, because that move was still played.
TEST(PgnScanner, FailedReadEndsTheReadingWithItsMessage) {
    // What came before the failure is read as usual; the failure then ends the game that
    // is being read, or the reading between two games, as an error.
    struct Case {
        const char* text;
        std::vector<int> results;
        int lastPly;  // GamePly after the last call
    } cases[] = {
        {"1. e4 e5 1-0\n\n1. d4 d5 *\n", {0, 0, 1}, -1},
        {"1. e4 e5 1-0\n\n1. d4", {0, 1}, 0},
        {"", {1}, -1},
    };
    for (const Case& c : cases) {
        for (int mode : {ScanToLoad, ScanToBook}) {
            // The stream keeps a pointer to this object, so it is declared before the handle and
            // outlives it.
            FailingSource source{c.text};
            FileHandle file(fopencookie(&source, "r", {ReadThenFail, nullptr, nullptr, nullptr}));
            ASSERT_NE(file, nullptr);
            SetPgnInput(file.get(), "games.pgn");
            ScannerMode = mode;
            std::vector<int> results;
            testing::internal::CaptureStderr();
            do {
                ResetToStartPosition();
                // The limit of ten calls stops the loop if the scanner keeps returning 0.
                results.push_back(ScanPgnGame());
            } while (results.back() == 0 && results.size() < 10);
            // The whole captured text is compared, so a second message from any call in the loop
            // would fail the test.
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "Cannot read file games.pgn: Input/output error\n")
                << c.text;
            EXPECT_EQ(results, c.results) << c.text;
            EXPECT_EQ(GamePly, c.lastPly) << c.text;
            // Reported once: after it the input has simply ended.
            EXPECT_EQ(ScanPgnGame(), 2) << c.text;
            SetPgnInput(nullptr);
        }
    }
}

// The open variation takes in the Event tag as part of the comment on e4. The White tag ends the
// first game without being consumed, so the second call still reads it.
TEST(PgnScanner, UnclosedVariationEndsWhereTheNextGamesWhiteTagBegins) {
    FileHandle file = StartReading(
        "1. e4 (1. d4 d5\n[Event \"swallowed\"]\n[White \"Next\"]\n1. c4 *\n", ScanToLoad);
    ResetToStartPosition();
    ASSERT_EQ(ScanPgnGame(), 0);
    EXPECT_EQ(RecordedComments(), std::vector<std::string>{"(1. d4 d5\n[Event \"swallowed\"]\n"});
    EXPECT_FALSE(GameTags.Event);
    // Without this reset the second game's c4 would be played on the board and added to the record
    // that the first game left.
    ResetToStartPosition();
    ASSERT_EQ(ScanPgnGame(), 0);
    ASSERT_TRUE(GameTags.White);
    EXPECT_EQ(*GameTags.White, "Next");
    EXPECT_EQ(RecordedMoves(), std::vector<MoveWord>{MakeMove(C2, C4)});
    SetPgnInput(nullptr);
}

// One entry per half-move, with "-" for a move that has no comment. The moves inside the variation
// are kept as text and not played, so four entries remain.
TEST(PgnLoading, CommentsAnnotationsAndVariationsGoToTheMoveBeforeThem) {
    ASSERT_EQ(LoadGame("1. e4 {best by test} e5 2. Nf3 $1 (2. f4 exf4) Nc6 1-0"), 0);
    EXPECT_EQ(RecordedComments(),
              (std::vector<std::string>{"{best by test}", "-", "$1(2. f4 exf4)", "-"}));
    // Holds the offset where each annotation code ends in the comment text: "$1" fills characters
    // 0 and 1, so its end is 2.
    EXPECT_EQ(MoveComments[2].nagEnds, std::vector<std::size_t>{2});
    EXPECT_FALSE(GameTags.LeadingComment.text);
}

TEST(PgnLoading, LeadingCommentAndLineEnds) {
    // LF CR, CR LF and a lone CR each become one line feed; a ";" comment gets one.
    ASSERT_EQ(LoadGame("{\n\rone\r\ntwo\rthree\nfour} ; rest\r\n1. e4 *"), 0);
    ASSERT_TRUE(GameTags.LeadingComment.text);
    // The blank between the two comments belongs to neither and is dropped. Text before the first
    // move is kept here, so e4 has no comment of its own.
    EXPECT_EQ(*GameTags.LeadingComment.text, "{\none\ntwo\nthree\nfour}; rest\n");
    EXPECT_EQ(RecordedComments(), std::vector<std::string>{"-"});
}

// Tag names are matched without regard to case, so "site" replaces "Site". Tags without a field of
// their own are kept as whole lines in ExtraTags, in file order.
TEST(PgnLoading, TagValues) {
    ASSERT_EQ(LoadGame("[Event \"\"]\n[Site \"a \\\"b\\\" c\"]\n[site \"later\"]\n"
                       "[Custom_Tag \"y\"]\n[WhiteTitle \"GM\"]\n[Date \"2024.03.07\"]\n"
                       "[Round \"\" ]\n[Result \"1/2\"]\n\n1. e4 *\n"),
              0);
    EXPECT_FALSE(GameTags.Event);  // an empty value stores nothing
    EXPECT_FALSE(GameTags.Round);
    ASSERT_TRUE(GameTags.Site);
    EXPECT_EQ(*GameTags.Site, "later");  // a later tag of the same name replaces the earlier
    ASSERT_TRUE(GameTags.ExtraTags);
    EXPECT_EQ(*GameTags.ExtraTags, "[Custom_Tag \"y\"]\n[WhiteTitle \"GM\"]\n");
    EXPECT_EQ(*GameTags.Result, "1/2");
    // The tag's text is stored as it stands, but "1/2" is not a result the reader knows, so no
    // code is set.
    EXPECT_EQ(ResultCode, NoResultCode);

    ASSERT_EQ(LoadGame("[Event \"a \\\"b\\\" c\"]\n[Result \"0-1\"]\n1. e4 *"), 0);
    EXPECT_EQ(*GameTags.Event, "a \\\"b\\\" c");  // backslashes kept
    // The code comes from the Result tag, although the moves end in "*".
    EXPECT_EQ(ResultCode, BlackWon);
}

TEST(PgnLoading, MovesAreRecordedAsWritten) {
    ASSERT_EQ(LoadGame("1. e4!? d5 2. exd5 Qxd5 3. Nc3 Qa5 4. d4 c6 5. Nf3 Bg4 6. Bf4 e6 "
                       "7. Qd2 Nd7 8. O-O-O Bb4 9. a3 Bxc3 10. Qxc3+ *"),
              0);
    // History is indexed by half-move from 0: White's eighth move is at 2 * 7 = 14, and the 19
    // half-moves end at 18. The "+" of the last move is kept although the queen on c3 gives no
    // check.
    EXPECT_STREQ(GameHistory[0].san, "e4!?");
    EXPECT_STREQ(GameHistory[14].san, "O-O-O");
    EXPECT_STREQ(GameHistory[GamePly].san, "Qxc3+");
    EXPECT_EQ(GamePly, 18);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST(PgnLoading, FenTagSetsUpTheBoardAndTheMover) {
    ASSERT_EQ(LoadGame("[FEN \"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1\"]\n\n1... e5 2. Kd2 *"), 0);
    // With Black to move in the FEN, index 0 is Black's move, so an even index does not imply
    // White.
    EXPECT_EQ(RecordedMoves(), (std::vector<MoveWord>{MakeMove(E7, E5), MakeMove(E1, D2)}));
    EXPECT_EQ(*GameTags.ExtraTags, "[FEN \"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1\"]\n");
    EXPECT_TRUE(BoardIsConsistent());
    // An en-passant square that no double step left is dropped, as "setboard" drops it.
    ASSERT_EQ(LoadGame("[FEN \"4k3/8/8/8/8/8/8/4K3 w - e6\"]\n*"), 0);
    EXPECT_EQ(Board.epSquare, NoSquare);
    EXPECT_TRUE(BoardIsConsistent());
}

// When loading, a full record is an error: the call returns 1 and prints a message, and the moves
// played so far stay on a consistent board.
TEST(PgnLoading, GameRecordFullKeepsTheMovesThatFit) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadGame(Shuffle(700) + "*"), 1);
    const std::string output = testing::internal::GetCapturedStdout();
    // rfind with position 0 tests that the output begins with this text.
    EXPECT_EQ(output.rfind("Error (game record full): ", 0), 0u) << output;
    EXPECT_FALSE(GameHasRoomForMove());
    // A lower bound, so the test does not depend on the exact capacity.
    EXPECT_GT(GamePly, 400);
    EXPECT_TRUE(BoardIsConsistent());
}

// The FEN is obeyed even though no tag is stored: Kd1 would be illegal from the normal start
// position. The Result tag still sets ResultCode, which the book needs for its counts.
TEST(PgnBook, NothingIsStoredButEveryMoveIsPlayed) {
    FileHandle file = StartReading(
        "[Event \"x\"]\n[White \"Carlsen\"]\n[Result \"1-0\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K -\"]\n"
        "{c} 1. Kd1 $1 (1. O-O) Kd7 1-0\n",
        ScanToBook);
    ResetToStartPosition();
    ASSERT_EQ(ScanPgnGame(), 0);
    EXPECT_EQ(ResultCode, WhiteWon);
    EXPECT_EQ(RecordedMoves(), (std::vector<MoveWord>{MakeMove(E1, D1), MakeMove(E8, D7)}));
    EXPECT_EQ(RecordedComments(), (std::vector<std::string>{"-", "-"}));
    EXPECT_FALSE(GameTags.Event);
    EXPECT_FALSE(GameTags.ExtraTags);
    EXPECT_FALSE(GameTags.LeadingComment.text);
    SetPgnInput(nullptr);
}

TEST(PgnBook, GameLongerThanTheRecordIsReadToItsEnd) {
    // One long game must not end a whole compilation: the next game is read as usual.
    FileHandle file = StartReading(Shuffle(700) + "1/2-1/2\n\n1. e4 e5 *\n", ScanToBook);
    ResetToStartPosition();
    // The same length that returns 1 when loading returns 0 here, and the scanner has moved past
    // the result to the next game.
    EXPECT_EQ(ScanPgnGame(), 0);
    EXPECT_GT(GamePly, 400);
    ResetToStartPosition();
    EXPECT_EQ(ScanPgnGame(), 0);
    EXPECT_EQ(RecordedMoves(), (std::vector<MoveWord>{MakeMove(E2, E4), MakeMove(E7, E5)}));
    EXPECT_EQ(ScanPgnGame(), 2);
    SetPgnInput(nullptr);
}

TEST(PgnLoading, NewGameRecordForgetsTagsAndComments) {
    ASSERT_EQ(LoadGame("[Event \"x\"]\n{lead} 1. e4 {c} *"), 0);
    // Shows that a comment was there, so the null after the reset means it was removed.
    ASSERT_NE(CommentAfterMove(0), nullptr);
    ResetToStartPosition();
    EXPECT_FALSE(GameTags.Event);
    EXPECT_FALSE(GameTags.LeadingComment.text);
    EXPECT_EQ(CommentAfterMove(0), nullptr);
}

// A name counts as strong when it holds a listed fragment at any place, as in the second name,
// where a title comes first. An empty fragment would be found in any name, which the lower length
// bound rules out.
TEST(StrongPlayers, NamesHoldAFragment) {
    for (std::string_view fragment : StrongPlayerNames) {
        EXPECT_GE(fragment.size(), 3u) << fragment;
        EXPECT_LE(fragment.size(), 12u) << fragment;
    }
    EXPECT_EQ(IsStrongPlayerName("Carlsen, Magnus"), 1);
    EXPECT_EQ(IsStrongPlayerName("GM Kasparov, G."), 1);
    EXPECT_EQ(IsStrongPlayerName("carlsen, magnus"), 0);  // case counts
    EXPECT_EQ(IsStrongPlayerName("Rival, Ann"), 0);
    EXPECT_EQ(IsStrongPlayerName(""), 0);
}

// An absent text and an empty one are different values: appending "" to an absent slot makes it
// present. Code that tests for presence, as the tag checks above do, sees that difference.
TEST(StringConcat, JoinsOrCopies) {
    EXPECT_EQ(StringConcat(std::nullopt, "b"), GameText("b"));
    EXPECT_EQ(StringConcat(GameText("a"), "b"), GameText("ab"));
    GameText slot;
    AppendToString(slot, "");
    EXPECT_EQ(slot, GameText(""));  // present, and empty
    AppendToString(slot, "x");
    EXPECT_EQ(slot, GameText("x"));
}

}  // namespace
