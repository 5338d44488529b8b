// The PGN reader: a longest-match scanner with seven start states that reads one game per
// call, either loading it into the engine (tags, moves, comments) or handing the positions
// of its strong players to the book being compiled. Owner: files/pgn_reader.cpp.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>

#include "board/game_tags.h"

enum PgnScannerMode {
    ScanToLoad = 1,  // "pgnload": tags, moves and comments into the game record
    ScanToBook = 2,  // "book add": moves played, strong players' positions booked
};

enum PgnResultCode {
    WhiteWon = 1,      // "1-0"
    BlackWon = 2,      // "0-1"
    GameDrawn = 3,     // "1/2-1/2"
    NoResultCode = 4,  // no Result tag, or one with another value
};

extern int ScannerMode;  // set by the caller before each scan
extern int ResultCode;   // the Result tag of the game being read, a PgnResultCode

// Name fragments of strong players: a player whose name holds one counts as strong.
extern const std::array<std::string_view, 103> StrongPlayerNames;

// Makes stream the PGN input and restarts the scanner, so nothing of an earlier stream's
// input remains; nullptr detaches it. The caller keeps the stream open while scanning;
// name is the file's, for the message of a failed read.
void SetPgnInput(std::FILE* stream, std::string_view name = {});

// Reads the next game of the input: 0 when it ended with a result or with the tags of the
// next game, 1 on an error (its message printed, on standard error for a failed read) or
// when the input ended inside the game, 2 when the input ended before anything of a game.
// Memory exhaustion prints a message and ends the process with status 2.
int ScanPgnGame();

// "pgnload": the first game of the file onto the board and into the game record, then the
// board diagram; an error leaves the game loaded up to the token before it. False when the
// file cannot be opened and the game on the board stays.
bool ReplayPgnFile(const char* path);

// Loading only: appends text to the comment of the last move played, or to the leading
// comment while no move has been played.
void AppendGameComment(std::string_view text);

// slot followed by text, in place of what slot held.
void AppendToString(GameText& slot, std::string_view text);
// a followed by b; a copy of b when a is absent.
GameText StringConcat(GameText a, std::string_view b);

// 1 when one of StrongPlayerNames occurs in name, case and bytes exactly; else 0.
int IsStrongPlayerName(std::string_view name);
