// The endings the general terms cannot judge: king and pawn against king, a bare king, and
// king, bishop and knight against king. Each returns the whole score for the side to move.
// Owner: search/special_endings.cpp.
#pragma once

// bare is the colour that has nothing but its king; the other colour has no pawn.
int BareKingScore(int side, int bare);
int BishopKnightMateScore(int side, int bare);
// Only for exactly one pawn and the two kings on the board.
int KingPawnKingScore(int side);
