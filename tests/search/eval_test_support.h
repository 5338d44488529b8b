// Positions for the evaluation tests: set up from FEN, with the search-start figures the
// evaluation reads filled in as a search would fill them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/epd_position.h"
#include "board/eval_masks.h"
#include "search/attack_maps.h"
#include "search/evaluation.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/pawn_structure.h"
#include "state/game_state.h"

// Sets up fen; the engine plays Black and the search starts with White to move unless the
// caller says otherwise afterwards.
inline void SetUpPosition(const std::string& fen) {
    ASSERT_EQ(SetBoardFromEpd(fen.c_str()), 0) << fen;
    ComputerSide = Black;
    SearchingSide = Board.sideToMove;
    const int pawns = PopCount64(Board.pieceSets[White][Pawn] | Board.pieceSets[Black][Pawn]);
    RootPawnCount = static_cast<std::int16_t>(pawns);
    RootPieceCount = static_cast<std::int16_t>(PopCount64(Board.occupied) - pawns);
    Lazy = {150, 150};
    MaxPosnScore = {150, 150};
    ClearPawnHashTables();
    Phase = PhaseFromMaterial();
    RefreshMinorMajorPieces();
}

// What the full evaluation has computed by the time it scores the pieces: pawn sets for
// both colours, attack maps and pins.
inline void PrepareTermInputs() {
    Phase = PhaseFromMaterial();
    RefreshMinorMajorPieces();
    PawnStructureScore(White);
    PawnStructureScore(Black);
    BuildAttackMaps();
    CollectPinnedPieces(PinnedSet);
}
