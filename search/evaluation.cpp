#include "search/evaluation.h"

#include "board/board.h"
#include "search/king_safety.h"
#include "search/pawn_structure.h"
#include "search/piece_terms.h"

std::array<int, 2> Lazy = {150, 150};
std::array<int, 2> MaxPosnScore = {150, 150};
std::array<SquareSet, 2> MinorMajorPieces = {0, 0};
int PositionsScored = 0;
int PositionsFullyScored = 0;

const std::array<TermRoutine, 7> EvalPieceTable = {
    nullptr,          PawnStructureScore, KnightTermsScore, BishopTermsScore,
    RookTermsScore,   QueenTermsScore,    KingTermsScore,
};

// Stand-ins until the evaluation is built: material only, never a draw.
int PositionScore(int, int) {
    const int side = Board.sideToMove;
    return Board.material[side] - Board.material[side ^ 1];
}
std::uint16_t DrawByRuleOrMaterial() { return 0; }
