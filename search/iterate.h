// Iterative deepening: budgets the time, searches and plays the engine's move.
// Owner: search/iterate.cpp.
#pragma once

#include <cstdint>

extern int MovesOutOfBook;  // searches since the last book move
extern int SearchingSide;   // colour to move when the search began

// Men on the board when the search began, for the evaluation's trade-down term.
extern std::int16_t RootPawnCount;   // pawns of both colours
extern std::int16_t RootPieceCount;  // other men of both colours, kings included

void Iterate();
