/*
 * Pins down the command table and the text helpers used around it. The table is walked against a
 * fixed keyword list, and the helpers are fed literal strings: one compares a line's first word
 * with a keyword, one judges whether text is shaped like a move, and one cuts a line into words.
 * The splitter leaves its result in the shared CommandWords, so that array is read right after
 * each call.
 */
#include "interface/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Every keyword the program knows, in the order the table scans them.
constexpr std::array<std::string_view, 61> AllKeywords = {
    "?",        "accepted", "activate", "analyze",  "bk",      "black",   "book",
    "computer", "depth",    "draw",     "easy",     "edit",    "epd",     "epdload",
    "epdsave",  "exit",     "force",    "go",       "hard",    "hash",    "hashsize",
    "help",     "hint",     "level",    "list",     "load",    "manual",  "memory",
    "name",     "new",      "nopost",   "nps",      "null",    "otim",    "pgnload",
    "pgnsave",  "ping",     "post",     "protover", "quit",    "random",  "rating",
    "rejected", "remove",   "result",   "save",     "sd",      "setboard", "show",
    "solve",    "solveepd", "st",       "switch",   "test",    "time",    "undo",
    "usage",    "variant",  "version",  "white",    "xboard",
};

// The cursor moves only forward through AllKeywords, so an unknown, repeated or misplaced row runs
// to the end and fails. Absent rows are tolerated: a table going from "book" straight to "depth"
// still passes.
TEST(CommandTable, RowsAreKnownKeywordsInTableOrder) {
    auto next = AllKeywords.begin();
    for (const CommandEntry& entry : CommandTable) {
        next = std::find(next, AllKeywords.end(), std::string_view(entry.keyword));
        // Has to be fatal, because the next step would move the cursor past end().
        ASSERT_NE(next, AllKeywords.end()) << entry.keyword << " is unknown or out of order";
        ++next;
        EXPECT_NE(entry.handler, nullptr) << entry.keyword;
    }
}

// Any white space ends the word, so "off\v" matches, while "offline" and "of" do not. Leading
// blanks are not skipped and case counts. Empty text matches only an empty keyword.
TEST(MatchKeyword, ComparesTheFirstWordExactly) {
    struct Case {
        const char* text;
        const char* keyword;
        int expected;
    };
    const Case cases[] = {
        {"off", "off", 1},      {"off now", "off", 1}, {"off\t", "off", 1},
        {"off\n", "off", 1},    {"off\r", "off", 1},   {"off\v", "off", 1},
        {"off\f", "off", 1},    {"offline", "off", 0}, {"of", "off", 0},
        {"OFF", "off", 0},      {"", "off", 0},        {"", "", 1},
        {" off", "off", 0},     {"xoff", "off", 0},    {"?", "?", 1},
        {"??", "?", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchKeyword(c.text, c.keyword), c.expected)
            << '"' << c.text << "\" against \"" << c.keyword << '"';
}

// Text after the second character is ignored, so "0-x" passes. Both characters must fit: "Q1"
// passes, "N9" fails on its rank and "xe4" on its first letter.
TEST(LooksLikeMove, LooksAtTheFirstTwoCharacters) {
    const char* moveShaped[] = {"e4",  "a1",  "h8",    "exd5", "ax", "Nf3", "Kx",  "Q1", "R8",
                                "Ba",  "Bh",  "o-o",   "0-0",  "O-", "o-", "0-x", "e2e4",
                                "hxg8=Q"};
    const char* notMoveShaped[] = {"",   "e",  "e9", "e0", "i4", "A4", "Nz", "Ni", "N9",
                                   "P4", "K",  "xe4", "O",  "OO", "00", "-O", "quit", "b"};
    for (const char* text : moveShaped) EXPECT_EQ(LooksLikeMove(text), 1) << text;
    for (const char* text : notMoveShaped) EXPECT_EQ(LooksLikeMove(text), 0) << text;
}

// Words after the first keep the rest of the line, so "level 40 5 0" gives "40 5 0" and then "5
// 0". Blanks at both ends are dropped, inner ones stay, and a missing word is "" and not null.
TEST(SplitCommandWords, ViewsRunToTheEndOfTheTrimmedLine) {
    struct Case {
        const char* line;
        std::array<const char*, 3> words;
    };
    const Case cases[] = {
        {"level 40 5 0\n", {"level 40 5 0", "40 5 0", "5 0"}},
        {"  new  \n", {"new", "", ""}},
        {"ping\n", {"ping", "", ""}},
        {"a\tb  c d \r\n", {"a\tb  c d", "b  c d", "c d"}},
        {"   \t \n", {"", "", ""}},
        {"\n", {"", "", ""}},
        {"", {"", "", ""}},
        {"one two", {"one two", "two", ""}},
    };
    for (const Case& c : cases) {
        char line[128];
        std::snprintf(line, sizeof line, "%s", c.line);
        SplitCommandWords(line);
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(CommandWords[i], c.words[i]) << "word " << i << " of \"" << c.line << '"';
    }
}

// 127 characters and the terminator fill the array exactly, so only the terminating zero can stop
// the scan.
TEST(SplitCommandWords, FullBufferWithoutLineEnd) {
    char line[128];
    std::memset(line, 'x', 127);
    line[127] = 0;
    SplitCommandWords(line);
    EXPECT_EQ(std::strlen(CommandWords[0]), 127u);
    EXPECT_STREQ(CommandWords[1], "");
}

}  // namespace
