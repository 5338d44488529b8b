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
// For a reader of whole games: the move ParseMoveText would give for text, found by testing
// only the moves the text can name, with the root list left alone. NoMove when there is
// none, and for every text whose reading prints (an ambiguity, the trial form): only
// ParseMoveText answers those, with its reports.
MoveWord QuickMoveFromText(const char* text);
int PieceFromLetter(char letter);
MoveEntry* FindMoveBySquares(int from, int to, char letter);
const char* MoveToCoordinates(MoveWord move);
