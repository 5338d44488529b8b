// Move ordering: the staged picker of nodes not in check, the selection picker over a
// scored list, and the ranking of complete lists. Owner: search/move_order.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "board/movelist.h"
#include "search/search_state.h"

// Stages of PickNextMove at a ply; the node sets PickStart before its first pick.
constexpr std::int16_t PickStart = 1;
constexpr std::int16_t PickCaptures = 2;     // the hash move was offered
constexpr std::int16_t PickNextCapture = 3;  // captures generated
constexpr std::int16_t PickKillerB = 5;      // KillerA was offered
constexpr std::int16_t PickQuietMoves = 6;   // KillerB was offered
constexpr std::int16_t PickNextQuiet = 8;    // quiet moves generated (also: evasions going)

extern std::array<std::int16_t, PlySlots> PickStageAtPly;
extern std::array<int, PlySlots> PickCursorAtPly;    // MoveStack index: next of this stage
extern std::array<int, PlySlots> SelectCursorAtPly;  // MoveStack index: next not offered

// The next move to try at ply, or 0 when every stage is exhausted.
int PickNextMove(MoveEntry** out, int ply);
// The best-scored entry of the ply's list not offered yet, or 0.
int PickBestRemainingMove(MoveEntry** out, int ply);
// Gives every entry of the ply's list its ordering score (evasion lists).
void RankMovesAtPly(int ply);

// Swaps the highest-scored entry of MoveStack[cursor, end) into cursor; of equal scores the
// earliest wins.
void BringBestToFront(int cursor, int end);
// The same, told the index of that entry when a pick before found it, or UnknownBest;
// returns the index of the best entry from cursor + 1 on, where the scan could tell it.
constexpr int UnknownBest = -1;
int BringBestToFront(int cursor, int end, int knownBest);

// Ordering terms shared with the root list: a move toward the centre scores higher, and a
// pawn move that leaves its pawn passed earns a bonus.
int CentralisationTerm(MoveWord move);
int PassedPawnBonus(int side, MoveWord move);
