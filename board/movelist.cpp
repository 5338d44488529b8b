/*
 * Tests a square for attack by looking outward from it, and uses that test to vet positions and to
 * filter the root list. The filter plays each move on the shared board, tests the mover's king and
 * takes the move back, so board and keys end as they began.
 */
#include "board/movelist.h"

#include "board/board.h"
#include "board/history.h"
#include "board/tables.h"

std::array<MoveEntry, MoveStackSize> MoveStack;
std::array<int, MaxPly + 1> MoveListBounds = {};
std::int64_t GenCnt = 0;

std::int16_t SquareAttackedBy(int square, int colour) {
    const auto& men = Board.pieceSets[colour];
    // The men that need no line lookup, in one test. A pawn of `colour` captures onto the
    // square from where the other colour's pawn on that square would capture to.
    const SquareSet steppers = (men[Knight] & EmptyBoardAttacks[Knight][square]) |
                               (men[King] & EmptyBoardAttacks[King][square]) |
                               (men[Pawn] & EmptyBoardAttacks[PawnAttackRow[colour ^ 1]][square]);
    if (steppers) return 1;
    const SquareSet diagonal = men[Bishop] | men[Queen];
    // The empty-board test is a cheap filter that ignores blockers; the lookup then decides. A
    // rook on a1 with a pawn on a4 passes the first for a8 but fails the second.
    if ((diagonal & EmptyBoardAttacks[Bishop][square]) && (diagonal & BishopAttacks(square))) {
        return 1;
    }
    const SquareSet straight = men[Rook] | men[Queen];
    if ((straight & EmptyBoardAttacks[Rook][square]) && (straight & RookAttacks(square))) return 1;
    return 0;
}

bool PositionCanBeSearched() {
    for (int colour : {White, Black}) {
        if (PopCount64(Board.pieceSets[colour][King]) != 1) return false;
        if (PopCount64(Board.colourSets[colour]) > 16) return false;
    }
    const int side = Board.sideToMove;
    return !SquareAttackedBy(Board.kingSquare[side ^ 1], side);
}

bool LeavesKingAttacked(int side, int king, MoveWord& move) {
    PlayMove(side, move);
    const int target = TargetOf(move);
    // After a king move, castling included, the old square is stale: for e1-f1 test f1.
    const int tested = PieceOnSquare[target] == King ? target : king;
    const bool attacked = SquareAttackedBy(tested, side ^ 1);
    // Needs the word as PlayMove left it, since its captured bits say which man to put back.
    TakeBackMove(side ^ 1, move);
    return attacked;
}

void RemoveIllegalMoves() {
    const int side = Board.sideToMove;
    const int king = Board.kingSquare[side];
    int cursor = MoveListBounds[1];
    while (cursor < MoveListBounds[2]) {
        MoveEntry& entry = MoveStack[cursor];
        if (LeavesKingAttacked(side, king, entry.move)) {
            --GenCnt;
            // The last entry fills the gap, so order is lost, and the cursor stays to test it.
            // With bounds 0 to 5 and entry 2 illegal, entry 4 moves to 2 and the end becomes 4.
            entry = MoveStack[--MoveListBounds[2]];
        } else {
            ++cursor;
        }
    }
}
