#include "files/players.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "board/types.h"
#include "state/game_state.h"
#include "support/file_size_limit.h"
#include "support/working_folder.h"

namespace {

// Each test works in a fresh directory: players.dat lives in the working directory.
class PlayersFile : public WorkingFolderTest {
protected:
    void SetUp() override {
        WorkingFolderTest::SetUp();
        savedSide_ = ComputerSide;
    }
    void TearDown() override {
        ComputerSide = savedSide_;
        WorkingFolderTest::TearDown();
    }

    static void WritePlayers(const std::string& text) {
        std::ofstream("players.dat", std::ios::binary) << text;
    }
    static std::string ReadPlayers() {
        std::ifstream file("players.dat", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const PlayerRecord& record : PlayerTable) names.push_back(record.name);
        return names;
    }

private:
    int savedSide_ = Black;
};

TEST_F(PlayersFile, ResultIsCountedFromTheSideTheEnginePlays) {
    struct Case {
        int engineSide;
        const char* result;
        const char* line;
    } cases[] = {
        {White, "1-0 {White mates}", "TestPlayer 1 0 0\n"},
        {White, "0-1 {Black mates}", "TestPlayer 0 1 0\n"},
        {Black, "0-1", "TestPlayer 1 0 0\n"},
        {Black, "1-0", "TestPlayer 0 1 0\n"},
        {White, "1/2-1/2 {Draw}", "TestPlayer 0 0 1\n"},
        {Black, "*", "TestPlayer 0 0 1\n"},
        {White, "resign", "TestPlayer 0 0 1\n"},
        {White, "", "TestPlayer 0 0 1\n"},
    };
    for (const Case& c : cases) {
        std::remove("players.dat");
        ComputerSide = c.engineSide;
        TallyOpponentResult("Test Player", c.result);
        EXPECT_EQ(ReadPlayers(), c.line) << c.result << " with the engine as " << c.engineSide;
    }
}

TEST_F(PlayersFile, NamesAreStrippedOfSpacesAndMatchedByPrefix) {
    ComputerSide = White;
    TallyOpponentResult("Test Player", "1-0");
    TallyOpponentResult("Test Player II", "0-1");  // the stored TestPlayer begins TestPlayerII
    TallyOpponentResult(" Rival ", "1/2-1/2");
    TallyOpponentResult("Rivalry", "1-0");
    LoadPlayerTable();
    ASSERT_EQ(PlayerTable.size(), 2u);
    const PlayerRecord& test = PlayerTable[FindPlayerRecord("TestPlayer")];
    EXPECT_EQ(std::string(test.name), "TestPlayer");
    EXPECT_EQ(test.wins + test.losses + test.draws, 2);
    const PlayerRecord& rival = PlayerTable[FindPlayerRecord("Rival")];
    EXPECT_EQ(rival.wins, 1);
    EXPECT_EQ(rival.draws, 1);
    EXPECT_EQ(FindPlayerRecord("Nobody"), -1);
    EXPECT_EQ(FindPlayerRecord("Test"), -1);  // the stored name must be the shorter
}

// A tab kept in the name would be written into the line and split it when it is read back.
TEST_F(PlayersFile, TabsAreStrippedLikeSpaces) {
    ComputerSide = White;
    TallyOpponentResult("Tab\tbed Name", "1-0");
    TallyOpponentResult("Tab bed\tName", "0-1");
    LoadPlayerTable();
    ASSERT_EQ(PlayerTable.size(), 1u);
    EXPECT_EQ(std::string(PlayerTable[0].name), "TabbedName");
    EXPECT_EQ(PlayerTable[0].wins, 1);
    EXPECT_EQ(PlayerTable[0].losses, 1);
}

// An empty stored name would match every later opponent and write " 1 0 0", which the
// file's reader takes apart.
TEST_F(PlayersFile, ResultWithoutANameCountsNothing) {
    WritePlayers("X 2 0 0\n");
    for (const char* name : {"", "   ", " "}) TallyOpponentResult(name, "1-0");
    EXPECT_EQ(ReadPlayers(), "X 2 0 0\n");
    std::remove("players.dat");
    TallyOpponentResult("  ", "1-0");
    EXPECT_NE(access("players.dat", F_OK), 0);
}

TEST_F(PlayersFile, OrdersByScoreNameAndRatio) {
    WritePlayers("Z 0 0 3\nY 1 1 0\nX 2 0 0\n");
    LoadPlayerTable();
    EXPECT_EQ(PlayerScorePercent(PlayerTable[0]), 33);  // (0 + 3 / 2) * 100 / 3, truncated
    OrderPlayerTable("score");
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "Y", "Z"}));
    OrderPlayerTable("reverse");
    EXPECT_EQ(Names().front(), "X");  // the only one without a lost or drawn game
    LoadPlayerTable();
    OrderPlayerTable("names");  // keys are compared by their beginning
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "Y", "Z"}));
    LoadPlayerTable();
    OrderPlayerTable("rscore");  // no key: the file's order
    EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "Y", "X"}));

    ComputerSide = White;
    TallyOpponentResult("Y", "1/2-1/2");
    EXPECT_EQ(ReadPlayers().substr(0, 8), "X 2 0 0\n");  // always rewritten by ratio
}

// A hand-edited record may hold no games at all: it scores 0 in every order.
TEST_F(PlayersFile, RecordWithoutGamesScoresZero) {
    WritePlayers("A 0 0 0\nB 1 -1 0\nC 1 1 0\n");
    LoadPlayerTable();
    ASSERT_EQ(PlayerTable.size(), 3u);
    EXPECT_EQ(PlayerScorePercent(PlayerTable[0]), 0);
    EXPECT_EQ(PlayerScorePercent(PlayerTable[1]), 0);
    OrderPlayerTable("score");
    EXPECT_EQ(Names().front(), "C");
    OrderPlayerTable("name");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    ComputerSide = White;
    TallyOpponentResult("C", "1-0");
    EXPECT_NE(ReadPlayers().find("A 0 0 0\n"), std::string::npos);
}

// The table has no fixed size: a long file and a new opponent keep every line.
TEST_F(PlayersFile, LongFilesKeepEveryRecord) {
    std::string text;
    for (int i = 0; i < 600; ++i) text += "Opponent" + std::to_string(i) + " 1 2 3\n";
    text += "Broken x y z\n";  // not four fields: skipped, the reading goes on
    text += "Empty 0 0 0\n";
    WritePlayers(text);
    LoadPlayerTable();
    EXPECT_EQ(PlayerTable.size(), 601u);

    ComputerSide = Black;
    TallyOpponentResult("Newcomer", "0-1");
    LoadPlayerTable();
    EXPECT_EQ(PlayerTable.size(), 602u);
    for (int i = 0; i < 600; ++i) {
        const std::string name = "Opponent" + std::to_string(i);
        const int index = FindPlayerRecord(name.c_str());
        ASSERT_GE(index, 0) << name;
        // The prefix rule finds Opponent1 for Opponent12: look for the exact record.
        bool found = false;
        for (const PlayerRecord& record : PlayerTable)
            found |= name == record.name && record.wins == 1 && record.losses == 2 &&
                     record.draws == 3;
        EXPECT_TRUE(found) << name;
    }
    EXPECT_GE(FindPlayerRecord("Newcomer"), 0);
    EXPECT_GE(FindPlayerRecord("Empty"), 0);
}

TEST_F(PlayersFile, LoadReadsTheFileFormat) {
    // Any blanks separate the fields; a name is cut at 49 characters.
    WritePlayers("Alpha 1 2 3\n  Beta\t4 5 6\nGamma 7 8\n9\n" + std::string(60, 'n') + " 1 1 1");
    LoadPlayerTable();
    ASSERT_GE(PlayerTable.size(), 3u);
    EXPECT_EQ(std::string(PlayerTable[0].name), "Alpha");
    EXPECT_EQ(PlayerTable[1].wins, 4);
    EXPECT_EQ(std::string(PlayerTable[2].name), "Gamma");
    EXPECT_EQ(PlayerTable[2].draws, 9);
    for (const PlayerRecord& record : PlayerTable)
        EXPECT_LE(std::string(record.name).size(), 49u);
}

// A count never wraps: a number beyond 32 bits reads as the nearest 32-bit value, and a
// tally at the largest count stays there.
TEST_F(PlayersFile, CountsStayWithinThirtyTwoBits) {
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* line;
        std::int32_t wins, losses, draws;
    } cases[] = {
        {"P 2147483647 -2147483648 0\n", Most, Least, 0},
        {"P 2147483648 -2147483649 4294967297\n", Most, Least, Most},
        {"P 99999999999 -99999999999 123456789012345678901234567890\n", Most, Least, Most},
        {"P +7 -0 00012\n", 7, 0, 12},
    };
    for (const Case& c : cases) {
        WritePlayers(c.line);
        LoadPlayerTable();
        ASSERT_EQ(PlayerTable.size(), 1u) << c.line;
        EXPECT_EQ(PlayerTable[0].wins, c.wins) << c.line;
        EXPECT_EQ(PlayerTable[0].losses, c.losses) << c.line;
        EXPECT_EQ(PlayerTable[0].draws, c.draws) << c.line;
    }

    WritePlayers("Max 2147483647 2147483647 2147483647\n");
    ComputerSide = White;
    for (const char* result : {"1-0", "0-1", "1/2-1/2"}) TallyOpponentResult("Max", result);
    EXPECT_EQ(ReadPlayers(), "Max 2147483647 2147483647 2147483647\n");
}

// A word that begins with a NUL byte reads as an empty name, which would match every
// opponent after it and be written back as a line without a name.
TEST_F(PlayersFile, ARecordWithoutANameIsMalformed) {
    WritePlayers(std::string("\0x 5 6 5\nReal 1 1 1\n", 20));
    LoadPlayerTable();
    EXPECT_EQ(Names(), std::vector<std::string>{"Real"});
    ComputerSide = White;
    TallyOpponentResult("Newcomer", "1-0");
    EXPECT_EQ(ReadPlayers(), "Newcomer 1 0 0\nReal 1 1 1\n");
}

// The new file replaces the old one only when it is complete.
TEST_F(PlayersFile, FailedRewriteLeavesTheOldFileWhole) {
    WritePlayers("Keep 5 0 0\n");
    ComputerSide = White;
    {
        const FileSizeLimit disk(4);  // the disk fills up within the first line
        TallyOpponentResult("Keep", "1-0");
    }
    EXPECT_EQ(ReadPlayers(), "Keep 5 0 0\n");
    EXPECT_EQ(FilesInFolder(), 2);  // players.dat and its lock file: the draft is gone

    TallyOpponentResult("Keep", "1-0");
    EXPECT_EQ(ReadPlayers(), "Keep 6 0 0\n");
}

}  // namespace
