// The score scale every search speaks and the small per-ply arrays the searches share.
// Owner: search/search_state.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "board/movelist.h"
#include "board/types.h"

// Scores are centipawns from the view of the side to move at the node that returns them.
constexpr int DrawScore = 0;
constexpr int MateScore = 10001;      // mated at ply p scores p - MateScore
constexpr int MateThreshold = 9744;   // beyond +-MateThreshold a score announces a mate
constexpr int ScoreLimit = 9999;      // aspiration windows and the mate guards
constexpr int InfiniteScore = 32767;  // the open window
constexpr int NoScore = -32768;       // no root move has raised alpha yet

constexpr bool IsMateScore(int score) {
    return score > MateThreshold || score < -MateThreshold;
}

// Kind of node passed down the tree: principal-variation nodes search every move with a
// real window; the two null-window kinds behave alike and only alternate, so that the first
// child of a kind-1 node is kind 2 and the first child of a kind-2 node is kind 1.
using NodeType = std::int16_t;
constexpr NodeType PvNode = 0;
constexpr NodeType NullWindowNodeOdd = 1;
constexpr NodeType NullWindowNodeEven = 2;

// Plies count from the root (ply 1). The move lists end at ply PlyLimit - 1, so no search
// may open a node or a quiescence level beyond DeepestSearchPly: asked to go deeper, a
// search returns the static score instead. The arrays keep headroom beyond that, so the
// entry of ply + 1 that a node at the deepest ply writes stays inside them.
constexpr int PlyLimit = MaxPly;                // 65
constexpr int DeepestSearchPly = PlyLimit - 1;  // 64
constexpr int PlySlots = PlyLimit + 16;

constexpr int HistorySlots = 4096;  // source * 64 + target, the move's FromToMask bits

extern std::array<std::int16_t, PlySlots> InCheckAtPly;  // 1 when the mover is in check
extern std::array<int, PlySlots> CheckExtAtPly;          // check extensions on the path
extern std::array<std::array<std::int16_t, PlySlots>, 2> QueenThreatAtPly;  // [colour][ply]
extern std::array<MoveWord, PlySlots> HashMoveAtPly;  // table move, identity bits; 0 none
extern std::array<MoveWord, PlySlots> KillerA;        // first quiet best move of the ply
extern std::array<MoveWord, PlySlots> KillerB;        // the latest other one
extern std::array<std::array<int, HistorySlots>, 2> HistoryScore;  // [colour][from-to]

// What every search starts from: no check extension on any path, no killers, no history.
void ClearSearchHeuristics();
