// Iterative deepening: budgets the time, searches and plays the engine's move.
// Owner: search/iterate.cpp. The state below describes the search in progress (or the last
// one); the evaluation and the node search read the root figures.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "files/book.h"

extern int SearchingSide;      // colour to move when the search began
extern int IterationDepth;     // depth of the running iteration; 0 before the first, at most 30
extern int RootScore;          // static root score, then the score of the last iteration
extern MoveWord RootBestMove;  // the move to play; always a move of the searched position
extern int IterationBest;      // best root score of this iteration; NoScore until alpha rose
extern int PlayedFromBook;     // 1 when this move came from the book
extern std::int16_t RootPawnCount;        // pawns of both colours at the search start
extern std::int16_t RootPieceCount;       // other men of both colours, kings included
extern std::int16_t RootMaterialBalance;  // material of the side to move minus the other's
extern double ElapsedSeconds;  // seconds since SearchStart, refreshed by every time check

void Iterate();

// The book's choice for the position, as ChooseBookMove makes it (listing 1 for "bk"):
// BookDone puts the chosen move in RootBestMove.
BookStatus ConsultOpeningBook(int listing);

// Moves left to the time control after the moves of the game so far (TCMove above 0). The
// control repeats every TCMove moves, so the count is always 1..TCMove.
int MovesToControl();
