// The "show" diagnostics: the board, ratings, generator move lists, the evaluation term by
// term, the game's moves and the pinned men. Owner: interface/show_command.cpp.
#pragma once

#include "board/types.h"

void HandleShow();

// The ply-1 move list, each move in SAN with its exchange balance, five to a line.
void PrintGeneratedMoves();
// The game's moves in two columns, White's and Black's.
void PrintGameHistory();
// A square set as an 8x8 grid, rank 8 at the top.
void PrintBitboardGrid(SquareSet set);
