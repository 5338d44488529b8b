#include "board/board.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/tables.h"

namespace {

constexpr std::array<int, 4> PromotionOrder = {Queen, Knight, Rook, Bishop};

// True when the man on `square` may not move because it shields the king on `king` from
// an enemy slider on the line from the king through it.
bool IsPinned(int king, int square, int enemy) {
    const int dir = LineDirection[king][square];
    if (dir < 0) return false;
    const SquareSet occupied = Board.occupied;
    if (PathTable[king][square] & occupied & SquareClear[square]) return false;
    const SquareSet beyond = (DirectionRays[king][dir] ^ PathTable[king][square]) & occupied;
    if (!beyond) return false;
    // The nearest man behind: lowest square when the ray rises, highest when it falls.
    const int nearest = square > king ? FirstSquareOf(beyond) : 63 - __builtin_ctzll(beyond);
    const auto& men = Board.pieceSets[enemy];
    const SquareSet sliders = dir < 4 ? men[Bishop] | men[Queen] : men[Rook] | men[Queen];
    return (sliders & SquareBit[nearest]) != 0;
}

// Moves of each unpinned man of `movers` (lowest square first) to `to`.
void EmitMovesTo(int& end, SquareSet movers, int to, int king, int enemy) {
    const bool last_rank = to <= 7 || to >= 56;
    while (movers) {
        const int from = FirstSquareOf(movers);
        movers &= SquareClear[from];
        if (IsPinned(king, from, enemy)) continue;
        const MoveWord move = MakeMove(from, to);
        if (last_rank && PieceOnSquare[from] == Pawn) {
            for (int piece : PromotionOrder) MoveStack[end++].move = move | (piece << 12);
        } else {
            MoveStack[end++].move = move;
        }
    }
}

// Own knights, bishops, rooks and queens that reach `square` (no king, no pawns).
SquareSet PieceMoversTo(int square, int side) {
    const auto& own = Board.pieceSets[side];
    return (own[Knight] & EmptyBoardAttacks[Knight][square]) |
           ((own[Bishop] | own[Queen]) & BishopAttacks(square)) |
           ((own[Rook] | own[Queen]) & RookAttacks(square));
}

}  // namespace

void GenerateCheckEvasions(int ply) {
    const int side = Board.sideToMove, enemy = side ^ 1;
    const int king = Board.kingSquare[side];
    const auto& own = Board.pieceSets[side];
    const auto& their = Board.pieceSets[enemy];
    int end = MoveListBounds[ply + 1];

    const SquareSet checkers = (their[Knight] & EmptyBoardAttacks[Knight][king]) |
                               (their[King] & EmptyBoardAttacks[King][king]) |
                               (their[Pawn] & EmptyBoardAttacks[PawnAttackRow[side]][king]) |
                               ((their[Bishop] | their[Queen]) & BishopAttacks(king)) |
                               ((their[Rook] | their[Queen]) & RookAttacks(king));

    if (PopCount64(checkers) == 1) {
        const int checker = FirstSquareOf(checkers);

        // Capture the checker (the king's captures come with its steps).
        const SquareSet capturers = PieceMoversTo(checker, side) |
                                    (own[Pawn] & EmptyBoardAttacks[PawnAttackRow[enemy]][checker]);
        EmitMovesTo(end, capturers, checker, king, enemy);

        // Capture en passant the pawn that has just stepped two squares.
        const int ep = Board.epSquare;
        if (ep >= 0 && checker == (side == White ? ep - 8 : ep + 8)) {
            SquareSet pawns = own[Pawn] & EmptyBoardAttacks[PawnAttackRow[enemy]][ep];
            while (pawns) {
                const int from = FirstSquareOf(pawns);
                pawns &= SquareClear[from];
                if (!IsPinned(king, from, enemy)) {
                    MoveStack[end++].move = MakeMove(from, ep) | EnPassantFlag;
                }
            }
        }

        // Interpose on the squares between a sliding checker and the king.
        if (IsSlider[PieceOnSquare[checker]]) {
            SquareSet between = PathTable[king][checker] & SquareClear[checker];
            while (between) {
                const int square = FirstSquareOf(between);
                between &= SquareClear[square];
                SquareSet blockers = PieceMoversTo(square, side);
                if (side == White) {
                    if (square >= 16) blockers |= own[Pawn] & SquareBit[square - 8];
                    if (square >= 24 && square <= 31 && PieceOnSquare[square - 8] == Empty) {
                        blockers |= own[Pawn] & SquareBit[square - 16];
                    }
                } else {
                    if (square <= 54) blockers |= own[Pawn] & SquareBit[square + 8];
                    if (square >= 32 && square <= 39 && PieceOnSquare[square + 8] == Empty) {
                        blockers |= own[Pawn] & SquareBit[square + 16];
                    }
                }
                EmitMovesTo(end, blockers, square, king, enemy);
            }
        }
    }

    if (checkers) {
        SquareSet targets = EmptyBoardAttacks[King][king] & ~Board.colourSets[side];
        // The king may not step back along the line of a sliding check.
        SquareSet sliders = checkers;
        while (sliders) {
            const int x = FirstSquareOf(sliders);
            sliders &= SquareClear[x];
            if (IsSlider[PieceOnSquare[x]]) targets &= ~DirectionRays[x][LineDirection[x][king]];
        }
        while (targets) {
            const int to = FirstSquareOf(targets);
            targets &= SquareClear[to];
            if (!SquareAttackedBy(to, enemy)) MoveStack[end++].move = MakeMove(king, to);
        }
    }

    MoveListBounds[ply + 1] = end;
    GenCnt += end - MoveListBounds[ply];
}
