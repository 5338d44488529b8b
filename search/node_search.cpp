#include "search/node_search.h"

#include <algorithm>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/tables.h"
#include "search/evaluation.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/move_order.h"
#include "search/quiescence.h"
#include "search/root_search.h"
#include "search/search_counters.h"
#include "search/search_room.h"
#include "state/engine_flags.h"
#include "state/game_state.h"

namespace {

constexpr int NullMoveReduction = 2;        // the null move's child searches two plies less
constexpr int NullMoveMinPieces = 350;      // below a minor piece zugzwang is too likely
constexpr int NullMoveBalanceMargin = 100;  // pass only when already ahead of beta
constexpr int NullMateThreat = -9743;       // passing gets us mated: extend instead
constexpr int NullMateExtensionDepth = 4;

constexpr int RazorMargin = 1100;        // depth 3: a queen short of alpha
constexpr int DeepFutilityMargin = 550;  // depth 2: a rook short
constexpr int FutilityMargin = 300;      // depth 1: a minor piece short

constexpr int ReducedMoveAtNullWindow = 3;  // late-move reduction from this move on
constexpr int ReducedMoveAtPv = 6;

// How far a line may extend for checks and queen threats: twice the iteration depth.
constexpr int ExtensionPlyFactor = 2;

int Balance(int side) { return Board.material[side] - Board.material[side ^ 1]; }

bool InCheck(int side) { return SquareAttackedBy(Board.kingSquare[side], side ^ 1); }

// A pawn on the mover's sixth or seventh rank just before the horizon.
bool IsAdvancedPawnArrival(MoveWord lastMove, int mover) {
    const int target = TargetOf(lastMove);
    if (PieceOnSquare[target] != Pawn) return false;
    const int rank = RankOf(target);
    return rank == SeventhRankOf[mover] || rank == SixthRankOf[mover];
}

// The men of colour that attack square, sliders only through empty squares.
SquareSet Defenders(int square, int colour) {
    const auto& men = Board.pieceSets[colour];
    SquareSet set = (EmptyBoardAttacks[Knight][square] & men[Knight]) |
                    (EmptyBoardAttacks[King][square] & men[King]) |
                    (EmptyBoardAttacks[PawnAttackRow[colour ^ 1]][square] & men[Pawn]);
    SquareSet sliders = ((men[Bishop] | men[Queen]) & EmptyBoardAttacks[Bishop][square]) |
                        ((men[Rook] | men[Queen]) & EmptyBoardAttacks[Rook][square]);
    while (sliders) {
        const int from = FirstSquareOf(sliders);
        sliders &= SquareClear[from];
        if (!(PathTable[square][from] & SquareClear[from] & Board.occupied))
            set |= SquareBit[from];
    }
    return set;
}

// The men of colour that bear on square: sliders also through men of their own kind of
// either colour standing in line (and, on diagonals, through colour's pawns that capture
// onto square).
SquareSet Attackers(int square, int colour) {
    const auto& men = Board.pieceSets[colour];
    const SquareSet pawns = EmptyBoardAttacks[PawnAttackRow[colour ^ 1]][square] & men[Pawn];
    SquareSet set = (EmptyBoardAttacks[Knight][square] & men[Knight]) |
                    (EmptyBoardAttacks[King][square] & men[King]) | pawns;
    const auto& white = Board.pieceSets[White];
    const auto& black = Board.pieceSets[Black];
    const SquareSet diagonalMen =
        white[Bishop] | white[Queen] | black[Bishop] | black[Queen] | pawns;
    const SquareSet straightMen = white[Rook] | white[Queen] | black[Rook] | black[Queen];
    const SquareSet lines[2][2] = {
        {(men[Bishop] | men[Queen]) & EmptyBoardAttacks[Bishop][square], diagonalMen},
        {(men[Rook] | men[Queen]) & EmptyBoardAttacks[Rook][square], straightMen},
    };
    for (const auto& [candidates, seeThrough] : lines) {
        SquareSet sliders = candidates;
        while (sliders) {
            const int from = FirstSquareOf(sliders);
            sliders &= SquareClear[from];
            if (!(PathTable[square][from] & SquareClear[from] & Board.occupied & ~seeThrough))
                set |= SquareBit[from];
        }
    }
    return set;
}

}  // namespace

namespace {

// The squares next to the king that the queen on queen bears on, tried one by one.
[[gnu::noinline]] int QueenMateThreatNear(int colour, int king, int queen) {
    const int attacker = colour ^ 1;
    const SquareSet queens = Board.pieceSets[attacker][Queen];
    const SquareSet nearKing = EmptyBoardAttacks[King][king];
    // Only the queen's lines that pass next to the king need a lookup.
    SquareSet targets = 0;
    if (EmptyBoardAttacks[Bishop][queen] & nearKing) targets |= BishopAttacks(queen);
    if (EmptyBoardAttacks[Rook][queen] & nearKing) targets |= RookAttacks(queen);
    targets &= nearKing;
    while (targets) {
        const int square = FirstSquareOf(targets);
        targets &= SquareClear[square];
        if (Defenders(square, colour) != SquareBit[king]) continue;
        if (Attackers(square, attacker) != queens) return 1;
    }
    return 0;
}

}  // namespace

int QueenMateThreat(int colour) {
    const SquareSet queens = Board.pieceSets[colour ^ 1][Queen];
    if (!queens) return 0;
    const int king = Board.kingSquare[colour];
    const int queen = FirstSquareOf(queens);
    // Most of the time the queen's lines do not come near the king at all.
    if (!(EmptyBoardAttacks[Queen][queen] & EmptyBoardAttacks[King][king])) return 0;
    return QueenMateThreatNear(colour, king, queen);
}

int EarlierOccurrences(int enough) {
    if (GamePly < LastIrreversiblePly + 3) return 0;
    int found = 0;
    const int records = (GamePly - LastIrreversiblePly - 1) / 2;
    for (int i = 0, ply = GamePly - 3; i < records; ++i, ply -= 2) {
        if (GameHistory[ply].positionKey == PositionKey && ++found >= enough) break;
    }
    return found;
}

int AlphaBetaNode(int ply, int depth, int alpha, int beta, NodeType nodeType) {
    // 1. Count the node; in xboard mode a waiting command may stop the search.
    ++SearchNodes;
    PollInputIfDue();
    // The table is probed after the draw, check and extension steps: fetch its bucket now.
    __builtin_prefetch(TranspositionBucket(Board.sideToMove));

    // 2-3. Draws by the fifty-move rule, by material and by repetition.
    if (DrawByRuleOrMaterial()) return DrawScore;
    if (EarlierOccurrences(1) > 0) {
        ++RptCnt;
        return DrawScore;
    }
    // No room for this line to go on: settle it with the static score.
    if (!RoomForPly(ply)) {
        --SearchNodes;
        return CaptureSearch(ply, alpha, beta);
    }

    // 4-5. In check: only the evasions count, and a single one is worth a ply more.
    const int side = Board.sideToMove;
    const int other = side ^ 1;
    const bool inCheck = InCheck(side);
    InCheckAtPly[ply] = inCheck;
    bool extended = false;
    if (inCheck) {
        MoveListBounds[ply + 1] = MoveListBounds[ply];
        GenerateCheckEvasions(ply);
        const int evasions = MoveListBounds[ply + 1] - MoveListBounds[ply];
        if (evasions == 0) return ply - MateScore;
        if (evasions == 1) {
            ++OneReplyExtCount;
            ++depth;
            extended = true;
        }
    }

    // 6. The root side has already found a mate closer than anything from here.
    if (IterationBest + ply >= ScoreLimit) return Balance(side);

    // 7. Per-ply bookkeeping. Of the queen threats at this ply, the one against our own king
    // is read only by the extension test below and the one against the other king only by
    // the children, so each is worked out just before it is read.
    const MoveWord lastMove = GameHistory[GamePly].move;
    const int prevTarget = GamePly >= 1 ? TargetOf(GameHistory[GamePly - 1].move) : 0;
    CheckExtAtPly[ply + 1] = CheckExtAtPly[ply];
    bool nullAllowed = true;

    // 8. Extensions: at most one of check, queen threat, promotion, recapture and advanced
    // pawn, then independently an undefended man interposed against a check.
    const bool extensionRoom = ply <= ExtensionPlyFactor * IterationDepth;
    const auto queenThreatArrived = [&] {
        if (QueenThreatAtPly[side][ply - 1] != 0) return false;
        QueenThreatAtPly[side][ply] = QueenMateThreat(side);
        return QueenThreatAtPly[side][ply] != 0;
    };
    bool grows = true;
    if (inCheck && extensionRoom) {
        ++CheckExtCount;
        ++CheckExtAtPly[ply + 1];
    } else if (extensionRoom && queenThreatArrived()) {
        ++QueenThreatExtCount;
        nullAllowed = false;
    } else if (PromotionOf(lastMove) != 0) {
        ++PawnExtCount;
    } else if (CapturedOf(lastMove) != 0 &&
               Balance(ComputerSide) == RootMaterialBalance) {
        ++RecaptureExtCount;
    } else if (depth <= 1 && IsAdvancedPawnArrival(lastMove, other)) {
        ++PawnExtCount;
    } else {
        grows = false;
    }
    if (grows) {
        ++depth;
        extended = true;
    }
    const int lastTarget = TargetOf(lastMove);
    if (ply > 2 && InCheckAtPly[ply - 1] && PieceOnSquare[lastTarget] != King &&
        lastTarget != prevTarget && !SquareAttackedBy(lastTarget, other)) {
        ++depth;
        ++HorizonExtCount;
        extended = true;
    }

    // 9. Horizon: the capture search takes over (and counts the node itself); the draw and
    // check tests it would make first are already made.
    if (depth < 1) {
        --SearchNodes;
        return CaptureSearchHandedOver(ply, alpha, beta, inCheck);
    }

    // 10. Transposition table: a cut-off, a narrower window, or at least a move to try.
    HashMoveAtPly[ply] = NoMove;
    if (FlagIsSet(HashingOn)) {
        MoveWord hashMove = NoMove;
        int hashScore = 0;
        const int result = ProbeTranspositionEntry(side, depth, ply, hashMove, hashScore);
        if (result != ProbeMiss) {
            HashMoveAtPly[ply] = hashMove & MoveIdentityMask;
            switch (result) {
                case BoundExact:
                    return hashScore;
                case BoundLower:
                    alpha = hashScore;
                    break;
                case BoundUpper:
                    beta = std::min(beta, hashScore);
                    nullAllowed = false;
                    break;
                case BoundQuiescence:
                    HashMoveAtPly[ply] = NoMove;
                    break;
                default:
                    break;
            }
            if (alpha >= beta) return hashScore;
        }
    }

    QueenThreatAtPly[other][ply] = QueenMateThreat(other);

    // 11-12. Null move: if passing still holds beta, the position is good enough.
    if (ply > 4 && InCheckAtPly[ply - 2] && InCheckAtPly[ply - 4]) nullAllowed = false;
    const int balance = Balance(side);
    if (FlagIsSet(NullMoveOn) && lastMove != NullMoveWord && depth > 1 && nodeType != PvNode &&
        !inCheck && balance + NullMoveBalanceMargin > beta && ply - ScoreLimit < beta &&
        nullAllowed && Board.pieceMaterial[side] > NullMoveMinPieces) {
        MoveListBounds[ply + 1] = MoveListBounds[ply];
        PlayNullMove(side);
        const int v =
            -AlphaBetaNode(ply + 1, depth - 1 - NullMoveReduction, -beta, -beta + 1, nodeType);
        TakeBackNullMove(other);
        if (v >= beta) {
            ++NullCut;
            return v;
        }
        if (depth >= NullMateExtensionDepth && balance > beta && v <= NullMateThreat) {
            ++depth;
            extended = true;
            ++MateExtCount;
        }
    }

    // 13. First pick: evasions by rank, otherwise the staged picker.
    MoveEntry* entry = nullptr;
    const auto pick = [&]() {
        return inCheck ? PickBestRemainingMove(&entry, ply) : PickNextMove(&entry, ply);
    };
    PickStageAtPly[ply] = PickStart;
    if (inCheck && MoveListBounds[ply + 1] - MoveListBounds[ply] > 1) RankMovesAtPly(ply);
    if (!pick()) return DrawScore;

    // 14. Razoring and futility: far below alpha near the horizon, quiet moves are hopeless.
    bool futile = false;
    int futilityMargin = 0;
    if (nodeType != PvNode) {
        const auto margin = [&](int floor) { return std::max(MaxPosnScore[side], floor); };
        if (!extended) {
            if (depth == 3 && balance + margin(RazorMargin) <= alpha) depth = 2;
            if (depth == 2 && balance + margin(DeepFutilityMargin) <= alpha) {
                futile = true;
                futilityMargin = margin(DeepFutilityMargin);
            }
        }
        if (depth == 1 && balance + margin(FutilityMargin) <= alpha) {
            futile = true;
            futilityMargin = margin(FutilityMargin);
        }
    }
    // A quiet move that cannot reach alpha, gives no check and makes no queen threat.
    const auto prunable = [&](bool inclusive) {
        if (!futile) return false;
        const int reach = Balance(side) + futilityMargin;
        if (inclusive ? reach > alpha : reach >= alpha) return false;
        return !InCheck(other) && QueenMateThreat(other) == 0;
    };

    // Plays a move and tells whether it left the king attacked, which only a move from check
    // or one that may expose the king can do.
    const int king = Board.kingSquare[side];
    const auto playedIntoCheck = [&](MoveWord& move) {
        const bool mayExpose = inCheck || MayExposeKing(move, king);
        PlayMove(side, move);
        return mayExpose && InCheck(side);
    };

    // 15. Skip illegal and futile moves up to the first one that is searched.
    bool pruned = false;
    for (;;) {
        if (playedIntoCheck(entry->move)) {
            TakeBackMove(other, entry->move);
        } else if (prunable(false)) {
            TakeBackMove(other, entry->move);
            pruned = true;
        } else {
            break;
        }
        if (!pick()) return pruned ? PositionScore(alpha, beta) : DrawScore;
    }

    // 16. The first searched move gets the whole window.
    int best = -InfiniteScore;
    MoveWord bestMove = entry->move;
    const int alpha0 = alpha;
    int moveCount = 1;
    NodeType childType = nodeType == PvNode              ? PvNode
                         : nodeType == NullWindowNodeEven ? NullWindowNodeOdd
                                                          : NullWindowNodeEven;
    int v = -AlphaBetaNode(ply + 1, depth - 1, -beta, -alpha, childType);

    for (;;) {
        // 17. After each searched move.
        TakeBackMove(other, entry->move);
        if (v > best) {
            best = v;
            bestMove = entry->move;
            if (v >= beta) break;
        }
        if (FlagIsSet(StopSearch)) return (ply & 1) ? IterationBest : -IterationBest;
        CheckClockIfDue();
        if (ply + best == MateScore - 1) break;  // the move just searched mates at once

        // 18. The later moves: null window first, reduced when late and quiet.
        bool searched = false;
        while (!searched && pick()) {
            ++moveCount;
            if (playedIntoCheck(entry->move)) {
                TakeBackMove(other, entry->move);
            } else if (prunable(true)) {
                TakeBackMove(other, entry->move);
                ++FutlCut;
            } else {
                searched = true;
            }
        }
        if (!searched) break;

        if (childType == PvNode) childType = NullWindowNodeEven;
        alpha = std::max(alpha, best);
        const int reduceFrom = nodeType == PvNode ? ReducedMoveAtPv : ReducedMoveAtNullWindow;
        if (depth >= 2 && PickStageAtPly[ply] == PickNextQuiet && !extended &&
            moveCount >= reduceFrom)
            v = -AlphaBetaNode(ply + 1, depth - 2, -alpha - 1, -alpha, childType);
        else
            v = alpha + 1;
        if (v > alpha)
            v = -AlphaBetaNode(ply + 1, depth - 1, -alpha - 1, -alpha, childType);
        else
            ++LMR;
        if (v > best) {
            if (nodeType == PvNode) childType = PvNode;
            if (alpha < v && v < beta)
                v = -AlphaBetaNode(ply + 1, depth - 1, -beta, -v, childType);
            // The child's score came from its null move: a PV node wants the real one.
            if (nodeType == PvNode && v <= alpha && GameHistory[GamePly + 1].move == NullMoveWord)
                v = -AlphaBetaNode(ply + 1, depth - 1, -alpha, InfiniteScore, PvNode);
        }
    }

    // 19. Store the result and reward the best move.
    if (FlagIsSet(HashingOn) && !FlagIsSet(StopSearch))
        StoreTranspositionEntry(side, depth, ply, alpha0, beta, best, bestMove);
    if (best > alpha0) {
        HistoryScore[side][bestMove & FromToMask] += depth * depth;
        if (!(bestMove & TacticalMask)) {
            const MoveWord killer = bestMove & MoveIdentityMask;
            if (KillerA[ply] == NoMove)
                KillerA[ply] = killer;
            else if (killer != KillerA[ply])
                KillerB[ply] = killer;
        }
    }
    return best;
}
