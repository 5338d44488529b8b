// The alpha-beta search below the root. Owner: search/node_search.cpp.
#pragma once

#include "search/search_state.h"

// Fail-soft score of the position for the side to move; ply counts from the root (2 for
// the root's children), depth is the remaining depth before extensions.
int AlphaBetaNode(int ply, int depth, int alpha, int beta, NodeType nodeType);

// 1 when the enemy queen bears on a square next to colour's king that only the king
// defends and that another enemy man also bears on.
int QueenMateThreat(int colour);

// How many earlier positions since the last irreversible move, with the same side to move,
// have the current key; counting stops at enough.
int EarlierOccurrences(int enough);
