#include "search/root_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/history.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "search/iterate.h"
#include "search/move_order.h"
#include "search/node_search.h"
#include "search/search_counters.h"
#include "search/search_state.h"
#include "search/thinking.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/input_line.h"

int LastRootMoveScore = 0;
int RootMoveCount = 0;
int RootMovesLeft = 0;
char RootSanCopy[8] = "";

namespace {

constexpr std::int64_t CheckInterval = 1024;  // nodes between looks at the clock and input

// Past the soft limit the search goes on only to rescue an iteration whose last root move
// came out this far below the previous iteration's score.
constexpr int RescueMargin = 25;

// The search at the root may grow by one ply per check up to three per iteration depth.
constexpr int RootCheckExtensionsPerDepth = 3;

bool CheckIsDue() { return SearchNodes % CheckInterval == 0; }

void CheckPendingLineWhilePondering() {
    if (InputReady.load() != 1) return;
    if (FlagIsSet(AnalyzeMode) && IsStatusRequest(InputLine)) {
        ShowAnalysisStatus();
        InputThread.releaseLine();
    } else {
        SetFlags(StopSearch);
    }
}

void CheckTimeLimits() {
    ElapsedSeconds = SecondsSince(SearchStart);
    if (ElapsedSeconds >= SearchSeconds &&
        (IterationBest == NoScore || LastRootMoveScore > RootScore - RescueMargin ||
         FlagIsSet(SolveRun)))
        SetFlags(StopSearch);
    if (ElapsedSeconds >= MaxSearchSeconds) SetFlags(StopSearch);
}

void RewardRootMove(int side, MoveWord move, int depth) {
    HistoryScore[side][move & FromToMask] += depth * depth;
}

}  // namespace

void PollWaitingInputIfDue() {
    if (CheckIsDue() && !FlagIsSet(Pondering | StopSearch) && FlagIsSet(XboardMode))
        InputThread.pollCommand();
}

void CheckClockIfDue() {
    if (!(FlagIsSet(Pondering) || DepthLimit == 0) || !CheckIsDue()) return;
    if (FlagIsSet(Pondering))
        CheckPendingLineWhilePondering();
    else
        CheckTimeLimits();
}

int RootAlphaBeta(int depth, int alpha, int beta) {
    const int side = Board.sideToMove;
    ++SearchNodes;
    CheckExtAtPly[2] = CheckExtAtPly[1];
    QueenThreatAtPly[White][1] = QueenMateThreat(White);
    QueenThreatAtPly[Black][1] = QueenMateThreat(Black);
    const bool inCheck = SquareAttackedBy(Board.kingSquare[side], side ^ 1);
    InCheckAtPly[1] = inCheck;
    if (inCheck && CheckExtAtPly[1] < RootCheckExtensionsPerDepth * IterationDepth) {
        ++CheckExtCount;
        CheckExtAtPly[2] = CheckExtAtPly[1] + 1;
        ++depth;
    }

    int best = -InfiniteScore;
    int bestIndex = -1;
    const int alpha0 = alpha;
    const int first = MoveListBounds[1];
    for (int i = 0; first + i < MoveListBounds[2]; ++i) {
        const int end = MoveListBounds[2];
        MoveEntry& entry = MoveStack[first + i];
        BringBestToFront(first + i, end);

        FormatMoveSan(entry.move, 1);
        std::memcpy(RootSanCopy, SanText, sizeof RootSanCopy);
        RootMoveCount = end - first;
        RootMovesLeft = RootMoveCount - i - 1;
        if (!FlagIsSet(XboardMode) && FlagIsSet(ShowThinking) &&
            (!FlagIsSet(SolveRun) || SearchNodes >= SolveProgressNodes)) {
            std::printf("\r%2d.         %2d/%2d%10s    ", IterationDepth, i + 1, RootMoveCount,
                        RootSanCopy);
            std::fflush(stdout);
        }

        // Principal-variation search: the first move with the whole window, the others with
        // a null window first and the real window only when they beat the best so far.
        PlayMove(side, entry.move);
        int v;
        if (i == 0) {
            v = -AlphaBetaNode(2, depth - 1, -beta, -alpha, PvNode);
            if (beta == InfiniteScore && v <= alpha) {
                // The fail-high re-search's first move failed low: open the window fully.
                alpha = -InfiniteScore;
                v = -AlphaBetaNode(2, depth - 1, -InfiniteScore, InfiniteScore, PvNode);
            }
        } else {
            alpha = std::max(alpha, best);
            v = -AlphaBetaNode(2, depth - 1, -alpha - 1, -alpha, NullWindowNodeEven);
            if (v > best && alpha < v && v < beta)
                v = -AlphaBetaNode(2, depth - 1, -beta, -v, PvNode);
        }
        TakeBackMove(side ^ 1, entry.move);
        LastRootMoveScore = v;
        entry.score = v;

        if (v > best) {
            best = v;
            bestIndex = i;
            if (v > alpha) {
                RootBestMove = entry.move;
                if (v >= beta) {
                    if (v > alpha0) RewardRootMove(side, entry.move, depth);
                    IterationBest = v;
                    return v;
                }
                IterationBest = v;
                PrintSearchLine(v, NewBestMark);
            }
        }
        if (FlagIsSet(StopSearch)) return IterationBest;
        PollInputIfDue();
        CheckClockIfDue();
        if (best == ScoreLimit) return best;  // a mate in one needs no rival
    }

    if (best > alpha0)
        RewardRootMove(side, MoveStack[first + bestIndex].move, depth);
    else
        MoveStack[first].score = alpha0;  // keeps the first move first in the next pass
    IterationBest = best;
    return best;
}
