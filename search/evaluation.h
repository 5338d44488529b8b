// The static evaluation: one score of the current Board for the side to move.
// Owner: search/evaluation.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

// Margins learnt during a search, per colour: Iterate sets both to 150, full evaluations
// only raise the side to move's entry.
extern std::array<int, 2> Lazy;          // second lazy exit: the piece terms seen so far
extern std::array<int, 2> MaxPosnScore;  // first lazy exit and futility: all positional terms

extern std::array<SquareSet, 2> MinorMajorPieces;  // knights, bishops, rooks and queens

// Statistics of one search, zeroed by Iterate; 64-bit like the search counters.
extern std::int64_t PositionsScored;       // evaluations past the special endings
extern std::int64_t PositionsFullyScored;  // evaluations that reached the piece terms

using TermRoutine = int (*)(int colour);
// Term routine of each piece code, scoring one colour: [0] none, [1] pawns ... [6] king.
extern const std::array<TermRoutine, 7> EvalPieceTable;

// MinorMajorPieces for the current position.
void RefreshMinorMajorPieces();

// The window only steers the early exits; the result may lie outside it.
int PositionScore(int alpha, int beta);

// Drops the piece part kept for the current position, so that its next full score works
// it out again (the evaluation benchmark's cold runs).
void ForgetPiecePart();

// 1 when the fifty-move rule or the material on the board makes the position a draw.
std::uint16_t DrawByRuleOrMaterial();
