#include "search/quiescence.h"

#include <algorithm>

#include "board/board.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "search/evaluation.h"
#include "search/exchange.h"
#include "search/hash_table.h"
#include "search/move_order.h"
#include "search/search_counters.h"
#include "search/search_room.h"
#include "search/search_state.h"
#include "state/engine_flags.h"

namespace {

bool TakesDearerMan(MoveWord move) {
    return MaterialValue[PieceOnSquare[SourceOf(move)]] <
           MaterialValue[PieceOnSquare[TargetOf(move)]];
}

// Captures ordered by what they win: a cheaper man taking a dearer one needs no exchange
// count; otherwise the exchange balance, and a losing capture is marked never to be tried.
void ScoreCaptures(int ply) {
    for (int i = MoveListBounds[ply]; i < MoveListBounds[ply + 1]; ++i) {
        MoveEntry& entry = MoveStack[i];
        if (TakesDearerMan(entry.move)) {
            entry.score = MaterialValue[PieceOnSquare[TargetOf(entry.move)]] -
                          MaterialValue[PieceOnSquare[SourceOf(entry.move)]];
        } else {
            const int balance = ExchangeBalance(entry.move);
            entry.score = balance >= 0 ? balance : LosingCaptureScore;
        }
    }
}

// Whether a scored capture's exchange balance falls short of margin (at least 0), on the
// board it was scored on. A capture by an equal or dearer man was scored by its balance, or
// marked as losing, which drops it either way. A cheaper man taking a dearer one without
// promoting wins at least the difference of their values, its score; only when that is
// short of the margin is the balance worked out.
bool FallsShortOf(const MoveEntry& entry, int margin) {
    if (!TakesDearerMan(entry.move)) return entry.score < margin;
    if (!PromotionOf(entry.move) && entry.score >= margin) return false;
    return ExchangeBalance(entry.move) < margin;
}

// Whether every capture of the ply's list falls short of margin whatever follows it: then
// none would be tried, and neither scoring nor ordering them changes anything.
bool NoCaptureReaches(int ply, int margin) {
    for (int i = MoveListBounds[ply]; i < MoveListBounds[ply + 1]; ++i)
        if (FirstCaptureGain(MoveStack[i].move) >= margin) return false;
    return true;
}

// Steps from the evaluation on, once the node is counted and found not drawn.
int CaptureSearchFrom(int ply, int alpha, int beta, bool inCheck) {
    const int side = Board.sideToMove;
    const int other = side ^ 1;
    const int king = Board.kingSquare[side];
    InCheckAtPly[ply] = inCheck;
    const int standPat = PositionScore(alpha, beta);
    if (!inCheck && standPat >= beta) return standPat;
    if (!RoomForPly(ply)) return standPat;

    // Fixed by the alpha of the call: a capture must be able to lift the score that far.
    const int margin = std::max(alpha - standPat - QuiescenceMargin, 0);
    MoveListBounds[ply + 1] = MoveListBounds[ply];
    if (inCheck) {
        GenerateCheckEvasions(ply);
        if (MoveListBounds[ply + 1] == MoveListBounds[ply]) return ply - MateScore;
        if (standPat >= beta) return standPat;
        RankMovesAtPly(ply);
    } else {
        GenerateCaptureMoves(ply);
        if (MoveListBounds[ply + 1] == MoveListBounds[ply]) return standPat;
        if (margin > 0 && NoCaptureReaches(ply, margin)) return standPat;
        ScoreCaptures(ply);
    }

    int best = standPat;
    int bestIndex = -1;
    int floor = std::max(alpha, standPat);
    int nextBest = UnknownBest;
    for (int cursor = MoveListBounds[ply]; cursor < MoveListBounds[ply + 1]; ++cursor) {
        nextBest = BringBestToFront(cursor, MoveListBounds[ply + 1], nextBest);
        MoveEntry& entry = MoveStack[cursor];
        if (!inCheck) {
            // Losing captures score below every other: once one comes, only they remain.
            if (entry.score == LosingCaptureScore) break;
            if (FallsShortOf(entry, margin)) continue;
        } else if (entry.score == LosingCaptureScore) {
            continue;
        }
        const bool mayExpose = inCheck || MayExposeKing(entry.move, king);
        PlayMove(side, entry.move);
        if (mayExpose && SquareAttackedBy(Board.kingSquare[side], other)) {
            TakeBackMove(other, entry.move);
            continue;
        }
        const int score = -CaptureSearch(ply + 1, -beta, -floor);
        TakeBackMove(other, entry.move);
        if (score > best) {
            best = score;
            bestIndex = cursor;
            if (score >= beta) break;
            floor = std::max(floor, score);
        }
    }

    if (FlagIsSet(HashingOn) && bestIndex >= 0)
        StoreTranspositionEntry(side, 0, ply, alpha, beta, best, MoveStack[bestIndex].move);
    return best;
}

}  // namespace

int CaptureSearch(int ply, int alpha, int beta) {
    ++CaptureNodes;
    if (DrawByRuleOrMaterial()) return DrawScore;
    const int side = Board.sideToMove;
    return CaptureSearchFrom(ply, alpha, beta, SquareAttackedBy(Board.kingSquare[side], side ^ 1));
}

int CaptureSearchHandedOver(int ply, int alpha, int beta, bool inCheck) {
    ++CaptureNodes;
    return CaptureSearchFrom(ply, alpha, beta, inCheck);
}

