// Setting up test positions for the search tests: a FEN text becomes the game position
// with an empty game record, empty tables, empty move lists and no search heuristics.
#pragma once

#include <vector>

#include "board/board.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "search/evaluation.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "state/engine_flags.h"
#include "support/board_setup.h"

inline void SetUpSearchPosition(const char* fen) {
    SetUpPosition(fen);
    ClearSearchHeuristics();
    HashMoveAtPly.fill(NoMove);
    Lazy = {150, 150};  // as every search starts
    MaxPosnScore = {150, 150};
    MoveListBounds.fill(0);
    IterationBest = NoScore;
    IterationDepth = 4;
    ClearFlags(StopSearch | Pondering | SolveRun | XboardMode | ShowThinking);
}

// The moves of the side to move as generated at ply, in generation order.
inline std::vector<MoveWord> MovesGeneratedAt(int ply) {
    MoveListBounds[ply + 1] = MoveListBounds[ply];
    GenerateAllMoves(ply);
    std::vector<MoveWord> moves;
    for (int i = MoveListBounds[ply]; i < MoveListBounds[ply + 1]; ++i)
        moves.push_back(MoveStack[i].move);
    return moves;
}
