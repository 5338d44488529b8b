// The search clock and the reports of a running search: thinking lines for the console and
// for xboard, and the "stat01" status line of an analysis. Owner: search/thinking.cpp.
#pragma once

#include <cstdint>

// A reading of the monotonic clock: whole seconds and the part below them.
struct ClockStamp {
    std::int32_t seconds;
    std::int32_t microseconds;  // millisecond resolution, counted in microseconds
};

extern ClockStamp SearchStart;  // taken by Iterate when the search begins

// Markers of a thinking line.
constexpr char IterationDoneMark = '.';
constexpr char NewBestMark = '&';
constexpr char FailHighMark = '+';
constexpr char FailLowMark = '-';

ClockStamp ReadClockStamp();
// Seconds since stamp; with a node rate set, the nodes searched divided by that rate.
double SecondsSince(ClockStamp stamp);

// One thinking line: depth, time, score, nodes and, for '.' and '&', the principal variation
// read from the transposition table. score is from the root side's view.
void PrintSearchLine(int score, char marker);
void ShowAnalysisStatus();
