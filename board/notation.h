// Move text in and out: SAN, coordinates and the lenient move reader.
// Owner: board/notation.cpp.
#pragma once

#include "board/movelist.h"
#include "board/types.h"

extern char SanText[8];         // SAN of the last move formatted
extern char CoordinateText[6];  // coordinates of the last move converted

void FormatMoveSan(MoveWord move, int ply);
// The legal root-list entry that text names, or nullptr. Rebuilds the root list.
MoveEntry* ParseMoveText(const char* text);
int PieceFromLetter(char letter);
MoveEntry* FindMoveBySquares(int from, int to, char letter);
const char* MoveToCoordinates(MoveWord move);
