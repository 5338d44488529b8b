// Move generators. Each appends to the list of ply for Board.sideToMove and adds the
// length of the whole list of that ply to GenCnt. Owners: board/movegen.cpp,
// board/evasions.cpp, board/move_fits.cpp.
#pragma once

#include "board/types.h"

void GenerateAllMoves(int ply);      // pseudo-legal, castling included
void GenerateCaptureMoves(int ply);  // captures, en passant, promotions
void GenerateQuietMoves(int ply);    // everything else, castling included
void GenerateCheckEvasions(int ply); // legal replies to a check; nothing when not in check

// 1 when a stored move word is a pseudo-legal move of the side to move.
int MoveFitsPosition(MoveWord move);
