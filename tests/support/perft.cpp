#include "support/perft.h"

#include "board/board.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"

namespace {

// No position has more generated moves than this: a target square is reached from at most
// 16 squares (the first man along each of 8 lines, and 8 knight squares), and each of at
// most 24 pawn moves onto the last rank adds three more promotions.
constexpr int MaxMovesInPosition = 64 * 16 + 24 * 3;

}  // namespace

std::uint64_t Perft(int depth, int ply, bool& room) {
    if (depth == 0) return 1;
    if (ply >= MaxPly || MoveListBounds[ply] + MaxMovesInPosition > MoveStackSize ||
        GamePly + 1 >= GameHistorySize) {
        room = false;
        return 0;
    }
    MoveListBounds[ply + 1] = MoveListBounds[ply];
    GenerateAllMoves(ply);
    const int side = Board.sideToMove;
    std::uint64_t leaves = 0;
    for (int i = MoveListBounds[ply]; i < MoveListBounds[ply + 1] && room; ++i) {
        MoveWord& move = MoveStack[i].move;
        PlayMove(side, move);
        if (!SquareAttackedBy(Board.kingSquare[side], side ^ 1)) {
            leaves += depth == 1 ? 1 : Perft(depth - 1, ply + 1, room);
        }
        TakeBackMove(side ^ 1, move);
    }
    return leaves;
}
