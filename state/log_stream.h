// LogStream receives a copy of moves, diagrams and search reports: standard output, or the
// log file that "name" opened for the game (interface/log_files.cpp opens and closes it).
// Owner: state/log_stream.cpp.
#pragma once

#include <cstdio>

constexpr int LogPathSize = 128;
constexpr int OpponentNameSize = 52;
constexpr int OpponentNameLength = 49;  // characters kept of the name; the rest stay zero

extern std::FILE* LogStream;
extern char LogPath[LogPathSize];   // "log.NNN": the log file of the game
extern char GamePath[LogPathSize];  // "game.NNN": its PGN file, with the same number

// The opponent's name from "name": at most 49 characters, always zero-terminated.
extern char OpponentName[OpponentNameSize];

// Ratings the interface announces with "rating"; 0 after "new".
extern int ComputerRating;
extern int OpponentRating;

inline bool LogFileIsOpen() { return LogStream != stdout; }
