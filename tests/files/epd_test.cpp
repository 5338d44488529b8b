#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/epd_position.h"
#include "files/epd.h"

using namespace std::string_literals;

namespace {

// A file in the test's temporary directory, written byte for byte.
std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = testing::TempDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

// The ids of every position read from path with the quiet mode, in order.
std::vector<std::string> IdsReadFrom(const std::string& path) {
    FetchEpdPosition(path.c_str(), EpdCloseStream);
    std::vector<std::string> ids;
    while (FetchEpdPosition(path.c_str(), EpdReadQuietly)) ids.push_back(EpdId);
    return ids;
}

TEST(EpdWriting, LineForEachKindOfPosition) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm 1; id 1;"},
        // Black to move after a double step, with only White's rights left.
        {"rnbqkbnr/ppp1pppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQ d3",
         "rnbqkbnr/ppp1pppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQ d3 bm 1; id 1;"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b kq - bm O-O; id \"x\";",
         "r3k2r/8/8/8/8/8/8/R3K2R b kq - bm 1; id 1;"},
        {"1n2k1n1/8/8/8/8/8/8/R3K3 w Q -", "1n2k1n1/8/8/8/8/8/8/R3K3 w Q - bm 1; id 1;"},
        {"7k/P6p/8/8/8/8/8/K7 w - -", "7k/P6p/8/8/8/8/8/K7 w - - bm 1; id 1;"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetBoardFromEpd(c.text), 0) << c.text;
        EXPECT_EQ(FormatEpdPosition(), c.line) << c.text;
    }
}

TEST(EpdWriting, AppendsOneLinePerSave) {
    std::string path = WriteFile("saved.epd", "");
    ASSERT_EQ(SetBoardFromEpd("8/8/8/4k3/8/8/8/4K3 w - -"), 0);
    AppendEpdPosition((path + " trailing words").c_str());
    AppendEpdPosition(path.c_str());
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char text[256] = {};
    std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, length),
              "8/8/8/4k3/8/8/8/4K3 w - - bm 1; id 1;\n8/8/8/4k3/8/8/8/4K3 w - - bm 1; id 1;\n");
}

TEST(EpdReading, EveryLineIsOnePosition) {
    // The long line's tail would parse as a position of its own if the line were read in
    // pieces; a NUL may stand before a line feed; the last line has no line feed; one line
    // ends in a carriage return.
    std::string longComment(120, 'c');
    std::string path = WriteFile(
        "suite.epd",
        "not a position\n"
        "4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; id \"one\"; D1 5 "s + '\0' + "\n" +
        "4k3/8/8/8/8/8/8/4K3 w - - id \"two\"; c0 \"" + longComment +
            "\"; k7/8/8/8/8/8/8/K7 w - - id \"tail\";\n"
            "\n"
            "4k3/8/8/8/8/8/8/4K3 b - - id \"three\"; bm Kd7\r\n"
            "4k3/8/8/8/8/8/8/4K3 w - - id \"four\";");
    EXPECT_EQ(IdsReadFrom(path),
              (std::vector<std::string>{"\"one\"", "\"two\"", "\"three\"", "\"four\""}));

    FetchEpdPosition(path.c_str(), EpdCloseStream);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(FetchEpdPosition(path.c_str(), EpdReadQuietly), 1);
    EXPECT_STREQ(BestMoves, "Kd7");  // the line end is not part of the operations
    EXPECT_EQ(Board.sideToMove, Black);
}

TEST(EpdReading, LineOverTheLimitIsSkipped) {
    // Lines of exactly 64 KB and of one byte more, each a position with a long comment.
    const auto lineOf = [](const std::string& id, std::size_t length) {
        std::string line = "4k3/8/8/8/8/8/8/4K3 w - - id \"" + id + "\"; c0 \"";
        line.append(length - line.size() - 2, 'c');
        return line + "\";\n";
    };
    std::string path = WriteFile("long.epd", "4k3/8/8/8/8/8/8/4K3 w - - id \"one\";\n" +
                                                 lineOf("fits", 65536) + lineOf("over", 65537) +
                                                 lineOf("last", 65537).substr(0, 65537));
    EXPECT_EQ(IdsReadFrom(path), (std::vector<std::string>{"\"one\"", "\"fits\""}));
}

TEST(EpdReading, StreamStaysOpenUntilClosedOrExhausted) {
    std::string first = WriteFile("first.epd",
                                  "4k3/8/8/8/8/8/8/4K3 w - - id \"a1\";\n"
                                  "4k3/8/8/8/8/8/8/4K3 w - - id \"a2\";\n");
    std::string second = WriteFile("second.epd", "4k3/8/8/8/8/8/8/4K3 w - - id \"b1\";\n");
    FetchEpdPosition(first.c_str(), EpdCloseStream);
    ASSERT_EQ(FetchEpdPosition(first.c_str(), EpdReadQuietly), 1);
    // An open stream is read on, whatever file is named.
    ASSERT_EQ(FetchEpdPosition(second.c_str(), EpdReadQuietly), 1);
    EXPECT_STREQ(EpdId, "\"a2\"");
    // The end of the file closes it, so the next read opens the file it is given.
    EXPECT_EQ(FetchEpdPosition(second.c_str(), EpdReadQuietly), 0);
    ASSERT_EQ(FetchEpdPosition(second.c_str(), EpdReadQuietly), 1);
    EXPECT_STREQ(EpdId, "\"b1\"");
    // Closing starts the file again.
    FetchEpdPosition(first.c_str(), EpdCloseStream);
    ASSERT_EQ(FetchEpdPosition(first.c_str(), EpdReadQuietly), 1);
    EXPECT_STREQ(EpdId, "\"a1\"");
    FetchEpdPosition(first.c_str(), EpdCloseStream);
}

TEST(EpdReading, MissingFileGivesNoPosition) {
    FetchEpdPosition("", EpdCloseStream);
    std::string path = testing::TempDir() + "no-such-file.epd";
    testing::internal::CaptureStdout();
    EXPECT_EQ(FetchEpdPosition(path.c_str(), EpdCloseStream), 0);
    EXPECT_EQ(FetchEpdPosition(path.c_str(), EpdReadQuietly), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file " + path + "\n");
}

TEST(EpdSolving, SanAgainstBestMoves) {
    struct Case {
        const char* san;
        const char* best;
        int matches;
    } cases[] = {
        {"Nf3", "Nf3", 1},       {"Nf3+", "Nf3", 0},  {"Nf3", "Nf3+", 1},
        {"Qh5#", "Qh5#", 1},     {"Qh5", "Qg6 Qh5", 1}, {"Qh5", "  Qg6\t  Qh5  ", 1},
        {"Qg6", "Qg6 Qh5", 1},   {"Qh6", "Qg6 Qh5", 0}, {"Nf3", "", 0},
        {"", "Nf3", 0},          {"", "", 0},          {"Nf3", "Nf", 0},
        {"O-O", "O-O-O", 0},     {"O-O", "O-O-O O-O+", 1}, {"O-O-O", "O-O", 0},
        {"e8=Q", "e8=Q+ e8=N", 1}, {"e8=N", "e8=Q", 0}, {"Rd1", "Rd1! Rd2", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SanMatchesBestMoves(c.san, c.best), c.matches) << c.san << " in " << c.best;
}

}  // namespace
