/*
 * Stores the arrays the searches share; the reset leaves the check, queen-threat and hash-move
 * entries as they were.
 */
#include "search/search_state.h"

std::array<std::int16_t, PlySlots> InCheckAtPly = {};
std::array<int, PlySlots> CheckExtAtPly = {};
std::array<std::array<std::int16_t, PlySlots>, 2> QueenThreatAtPly = {};
std::array<MoveWord, PlySlots> HashMoveAtPly = {};
std::array<MoveWord, PlySlots> KillerA = {};
std::array<MoveWord, PlySlots> KillerB = {};
std::array<std::array<int, HistorySlots>, 2> HistoryScore = {};

void ClearSearchHeuristics() {
    // RootAlphaBeta reads ply 1 without setting it, so its extension budget counts from this zero.
    CheckExtAtPly.fill(0);
    KillerA.fill(0);
    KillerB.fill(0);
    for (auto& row : HistoryScore) row.fill(0);
}
