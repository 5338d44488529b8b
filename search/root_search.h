// The search of the root move list to one depth, and the periodic checks that every node
// of the search makes on the clock and the input. Owner: search/root_search.cpp.
#pragma once

#include "board/types.h"
#include "state/input_line.h"

extern int LastRootMoveScore;  // result of the root move searched last
extern int RootMoveCount;      // entries of the root list
extern int RootMovesLeft;      // entries after the one being searched
extern char RootSanCopy[8];    // SAN of the root move being searched

// During a solve run nothing is reported before the search has passed this many nodes.
constexpr long long SolveProgressNodes = 500000;

// Searches the root list (ply 1) to depth inside (alpha, beta); fail-soft. Keeps
// RootBestMove and IterationBest current and leaves each move's result as its score.
int RootAlphaBeta(int depth, int alpha, int beta);

// On the engine's own time in xboard mode, every 1024 nodes: a waiting line is looked at.
// Inline, as every node asks, and there is seldom a line.
void PollWaitingInputIfDue();
inline void PollInputIfDue() {
    if (InputReady.load() == 1) PollWaitingInputIfDue();
}
// Every 1024 nodes, unless a depth limit rules the search: the time limits, or while
// pondering the input.
void CheckClockIfDue();
