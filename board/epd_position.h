// Setting up the board from a FEN or EPD text, and judging a set-up position.
// Owner: board/epd_position.cpp.
#pragma once

extern char BestMoves[64];  // the text of the last position's "bm" operation, "" when none
extern char EpdId[32];      // the text of its "id" operation, quotes kept; "" when none

// 0 when the text gave a position, 1 when it is malformed. Either way the board is left
// consistent (derived sets, PieceOnSquare, king squares and keys rebuilt) with as much of
// the text as was read. The en-passant square is kept as written so that
// PositionIsPlausible can judge it; callers that play on call ClearUnrealEnPassantSquare.
int SetBoardFromEpd(const char* text);

// 1 when each side has one king, the side not to move is not in check, the en-passant
// square has the pawn that just stepped in front of it, and every castling right has its
// king and rook at home; else 0.
int PositionIsPlausible();

// Drops an en-passant square that no double step can have left: it must lie on the sixth
// rank with White to move (third with Black), be empty, have an enemy pawn in front of it
// and an empty square behind it. The position key follows.
void ClearUnrealEnPassantSquare();
