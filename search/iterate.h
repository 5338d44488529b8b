// Iterative deepening: budgets the time, searches and plays the engine's move.
// Owner: search/iterate.cpp.
#pragma once

extern int MovesOutOfBook;  // searches since the last book move

void Iterate();
