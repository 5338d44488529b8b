#include "board/movegen.h"

#include "board/board.h"
#include "board/movelist.h"
#include "board/tables.h"

namespace {

enum class Kind { All, Captures, Quiet };

constexpr std::array<int, 4> PromotionOrder = {Queen, Knight, Rook, Bishop};
constexpr SquareSet FirstRankSquares = 0xFF00000000000000ULL;
constexpr SquareSet LastRankSquares = 0x00000000000000FFULL;

// Shifts a set of squares by `step` square numbers (positive: towards h8).
inline SquareSet ShiftSquares(SquareSet set, int step) { return step > 0 ? set >> step : set << -step; }

inline void EmitPromotions(int& end, MoveWord move) {
    for (int piece : PromotionOrder) MoveStack[end++].move = move | (piece << 12);
}

// Every target of `targets`, in square order, as a pawn move from target - step.
// A capture onto ep_square is the en-passant capture; pushes pass NoSquare.
inline void EmitPawnMoves(int& end, SquareSet targets, int step, SquareSet promotion_rank,
                          int ep_square) {
    while (targets) {
        const int to = FirstSquareOf(targets);
        targets &= SquareClear[to];
        const MoveWord move = MakeMove(to - step, to);
        if (SquareBit[to] & promotion_rank) {
            EmitPromotions(end, move);
        } else {
            MoveStack[end++].move = to == ep_square ? move | EnPassantFlag : move;
        }
    }
}

// A man whose empty-board lines hold no target square has no move to emit: the lookup of
// its attacks is skipped (captures usually have few targets).
template <typename Attacks>
inline void EmitPieceMoves(int& end, int piece, SquareSet men, SquareSet target_mask,
                           Attacks attacks) {
    while (men) {
        const int from = FirstSquareOf(men);
        men &= SquareClear[from];
        if (!(EmptyBoardAttacks[piece][from] & target_mask)) continue;
        SquareSet targets = attacks(from) & target_mask;
        while (targets) {
            const int to = FirstSquareOf(targets);
            targets &= SquareClear[to];
            MoveStack[end++].move = MakeMove(from, to);
        }
    }
}

// Castling for one wing: the right, the rook at home, empty squares between, and the
// king's square, the square it crosses and its target not attacked.
inline void EmitCastle(int& end, int side, int right, int rook_square, int far_empty,
                       int crossed, MoveWord move) {
    const int king = side == White ? E1 : E8;
    const int target = TargetOf(move);
    if (!(Board.castleRights & right)) return;
    if (!(Board.pieceSets[side][Rook] & SquareBit[rook_square])) return;
    if (PathTable[king][far_empty] & Board.occupied) return;
    const int enemy = side ^ 1;
    if (SquareAttackedBy(king, enemy) || SquareAttackedBy(crossed, enemy) ||
        SquareAttackedBy(target, enemy)) {
        return;
    }
    MoveStack[end++].move = move;
}

// One copy per colour: the pawn steps and masks are then constants, not choices.
template <Kind kind, int side>
void Generate(int ply) {
    const auto& own = Board.pieceSets[side];
    const SquareSet enemy = Board.colourSets[side ^ 1];
    const SquareSet empty = ~Board.occupied;
    const SquareSet target_mask = kind == Kind::All ? ~Board.colourSets[side]
                                  : kind == Kind::Captures ? enemy
                                                           : empty;
    int end = MoveListBounds[ply + 1];

    // Pieces: knights, king, bishops, rooks, queens.
    EmitPieceMoves(end, Knight, own[Knight], target_mask,
                   [](int s) { return EmptyBoardAttacks[Knight][s]; });
    EmitPieceMoves(end, King, own[King], target_mask,
                   [](int s) { return EmptyBoardAttacks[King][s]; });
    EmitPieceMoves(end, Bishop, own[Bishop], target_mask, [](int s) { return BishopAttacks(s); });
    EmitPieceMoves(end, Rook, own[Rook], target_mask, [](int s) { return RookAttacks(s); });
    EmitPieceMoves(end, Queen, own[Queen], target_mask, [](int s) { return QueenAttacks(s); });

    // Pawns. Direction A captures towards the a-file for White (h-file for Black).
    const SquareSet pawns = own[Pawn];
    constexpr int forward = side == White ? 8 : -8;
    constexpr int capture_a = side == White ? 7 : -7;
    constexpr int capture_b = side == White ? 9 : -9;
    const SquareSet excluded_a = side == White ? FileMask[0] : FileMask[7];
    const SquareSet excluded_b = side == White ? FileMask[7] : FileMask[0];
    constexpr SquareSet promotion_rank = side == White ? LastRankSquares : FirstRankSquares;
    const SquareSet double_step_rank = side == White ? RankMask[1] : RankMask[6];

    const SquareSet pushes = ShiftSquares(pawns, forward) & empty;
    if constexpr (kind == Kind::All) {
        EmitPawnMoves(end, pushes, forward, promotion_rank, NoSquare);
    } else if constexpr (kind == Kind::Captures) {
        EmitPawnMoves(end, pushes & promotion_rank, forward, promotion_rank, NoSquare);
    } else {
        EmitPawnMoves(end, pushes & ~promotion_rank, forward, promotion_rank, NoSquare);
    }
    if constexpr (kind != Kind::Captures) {
        const SquareSet doubles =
            ShiftSquares(ShiftSquares(pawns & double_step_rank, forward) & empty, forward) & empty;
        EmitPawnMoves(end, doubles, 2 * forward, promotion_rank, NoSquare);
    }
    if constexpr (kind != Kind::Quiet) {
        const int ep = Board.epSquare;
        const SquareSet victims = enemy | (ep >= 0 ? SquareBit[ep] : 0);
        EmitPawnMoves(end, ShiftSquares(pawns & ~excluded_a, capture_a) & victims, capture_a,
                      promotion_rank, ep);
        EmitPawnMoves(end, ShiftSquares(pawns & ~excluded_b, capture_b) & victims, capture_b,
                      promotion_rank, ep);
    }

    // Castling, king side first.
    if constexpr (kind != Kind::Captures) {
        if constexpr (side == White) {
            EmitCastle(end, White, WhiteKingSideCastle, H1, G1, F1, WhiteCastleKingSide);
            EmitCastle(end, White, WhiteQueenSideCastle, A1, B1, D1, WhiteCastleQueenSide);
        } else {
            EmitCastle(end, Black, BlackKingSideCastle, H8, G8, F8, BlackCastleKingSide);
            EmitCastle(end, Black, BlackQueenSideCastle, A8, B8, D8, BlackCastleQueenSide);
        }
    }

    MoveListBounds[ply + 1] = end;
    GenCnt += end - MoveListBounds[ply];
}

template <Kind kind>
void GenerateForSideToMove(int ply) {
    if (Board.sideToMove == White) {
        Generate<kind, White>(ply);
    } else {
        Generate<kind, Black>(ply);
    }
}

}  // namespace

void GenerateAllMoves(int ply) { GenerateForSideToMove<Kind::All>(ply); }
void GenerateCaptureMoves(int ply) { GenerateForSideToMove<Kind::Captures>(ply); }
void GenerateQuietMoves(int ply) { GenerateForSideToMove<Kind::Quiet>(ply); }
