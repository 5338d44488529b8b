// The shared store of move lists (one list per search ply), the attack test and the
// root legality filter. Owner: board/movelist.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "board/tables.h"
#include "board/types.h"

struct MoveEntry {
    MoveWord move;
    std::int32_t score;  // ordering score, written by the ranking steps
};

constexpr int MoveStackSize = 2000;
constexpr int MaxPly = 65;  // per-ply arrays: index 1 is the root

extern std::array<MoveEntry, MoveStackSize> MoveStack;
// Indices into MoveStack: the list of ply p runs from MoveListBounds[p] to [p + 1].
extern std::array<int, MaxPly + 1> MoveListBounds;
// Generated moves, see the generators' counting rule; 64-bit so that long analysis never
// wraps it.
extern std::int64_t GenCnt;

// 1 when a man of colour attacks square in the current position.
std::int16_t SquareAttackedBy(int square, int colour);
// Whether a move may leave its own king attacked when that king, on king, was not attacked
// before it: only a king move, an en-passant capture or a man leaving a line through the
// king can open an attack on it. Otherwise the attack test after the move would answer 0.
inline bool MayExposeKing(MoveWord move, int king) {
    const int from = SourceOf(move);
    return from == king || (move & EnPassantFlag) || LineDirection[king][from] >= 0;
}

// Each side has exactly one king and at most 16 men, and the side not to move is not in
// check. The check evasions rely on the kings, and the capture search of a board crowded
// beyond 16 men a side can run for ever; a set-up position can break either.
bool PositionCanBeSearched();
// Drops the entries of the root list (ply 1) that leave the mover's king attacked.
void RemoveIllegalMoves();
// The test RemoveIllegalMoves makes of one move of side, whose king stood on king before it:
// played and taken back (the word gets its captured-piece bits), true when it leaves the
// mover's king attacked.
bool LeavesKingAttacked(int side, int king, MoveWord& move);
