// The command table and the dispatch of one input line: a command, a move or an error.
// Owner: interface/commands.cpp.
#pragma once

#include <array>
#include <span>

// Handlers take no arguments: they read the words of the current line.
using CommandHandler = void (*)();

struct CommandEntry {
    const char* keyword;
    CommandHandler handler;
};

// Rows in the order they are scanned; the first whose keyword is the line's first word wins.
extern const std::span<const CommandEntry> CommandTable;

// Views into InputLine: [0] the whole trimmed line, [1] from the second word to the end,
// [2] from the third word to the end. A missing word is an empty text.
extern std::array<const char*, 3> CommandWords;

// 1 when the first word of text (up to a blank or the end) is exactly keyword.
int MatchKeyword(const char* text, const char* keyword);
// 1 when the first two characters of text begin a move in some notation.
int LooksLikeMove(const char* text);

// Fills CommandWords from line and cuts the trailing blanks and line end off it.
void SplitCommandWords(char* line);
// Handles InputLine: runs its command, or plays it as a move, or answers an error;
// empties InputLine afterwards.
void DispatchInputLine();
