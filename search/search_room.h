// How deep a search line may go: the per-ply arrays, the shared move store and the game
// record all have fixed sizes, and a line must stop before any of them runs out.
#pragma once

#include "board/history.h"
#include "board/movelist.h"
#include "search/search_state.h"

// A position has at most 323 pseudo-legal moves (the king's 8 steps and 2 castlings, the
// queen's 27, and every other man at its most mobile with all pawns promoted to queens); a
// picker's list may add the hash move and two killers to them.
constexpr int MaxListLength = 326;

// True while a search at ply may build its move list and play a move on it; the game record
// keeps one more record free, which the node search reads after its child returns.
inline bool RoomForPly(int ply) {
    return ply <= DeepestSearchPly && MoveListBounds[ply] <= MoveStackSize - MaxListLength &&
           GamePly < GameHistorySize - 2;
}
