// LogStream receives moves, diagrams and search reports: standard output, or the log file
// once one is open.
#pragma once

#include <cstdio>

extern std::FILE* LogStream;

// The opponent's name from "name": at most 49 characters, always zero-terminated.
extern char OpponentName[52];

// Ratings the interface announces with "rating"; 0 after "new".
extern int ComputerRating;
extern int OpponentRating;
