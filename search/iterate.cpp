/*
 * Runs one complete search for the side to move, from resetting the counters to playing and
 * announcing the move. Iterate budgets the clock, ranks the legal root moves, may ask the opening
 * book, and then deepens one ply at a time until a stop rule fires. The steps communicate through
 * globals: RootBestMove carries the choice from ranking, book or search to PlayChosenMove, and
 * StopSearch lets an early decision skip the deepening. The soft time limit must be set before the
 * hard one, which is derived from it. A search made while pondering ends without playing a move.
 */
#include "search/iterate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "board/diagram.h"
#include "board/eval_masks.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/tables.h"
#include "files/book.h"
#include "search/evaluation.h"
#include "search/exchange.h"
#include "search/hash_table.h"
#include "search/move_order.h"
#include "search/node_search.h"
#include "search/root_search.h"
#include "search/search_counters.h"
#include "search/search_state.h"
#include "search/thinking.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/game_state.h"
#include "state/log_stream.h"

// Stays with the side that searched, so AnnounceGameEnd can still name the winner after the move
// has been played.
int SearchingSide = White;
int IterationDepth = 0;
int RootScore = 0;
MoveWord RootBestMove = NoMove;
int IterationBest = NoScore;
int PlayedFromBook = 0;
std::int16_t RootPawnCount = 0;
std::int16_t RootPieceCount = 0;
std::int16_t RootMaterialBalance = 0;
double ElapsedSeconds = 0.0;

namespace {

constexpr int MaxIterations = 30;
constexpr int AspirationHalfWidth = 75;
constexpr int InitialEvalMargin = 150;  // Lazy and MaxPosnScore at every search start
constexpr int BookSearchesBonus = 3;    // searches after a book move that get more time

// Time budget factors.
constexpr float ReserveSeconds = 2.0f;          // never planned for: kept against overheads
constexpr float MoveSharePercent = 95.0f;       // of a move's even share of the clock
constexpr float WholeGameSharePercent = 92.0f;  // a whole-game clock spends a little less
constexpr float NearBookBonus = 1.5f;           // just out of book, positions are still rich
constexpr float IncrementNeedsSeconds = 30.0f;
constexpr float HardLimitFactor = 4.0f;
constexpr double HardLimitClockShare = 0.7;  // the hard limit never takes more of the clock

// A whole-game clock is spread over this many more moves.
constexpr int WholeGameHorizon = 35;
constexpr int ShortClockHorizon = 60;
constexpr float ShortClockSeconds = 60.0f;

// Root ordering: captures before quiet moves, both by exchange value.
constexpr int RootCaptureBase = -1000;
// An even capture thus starts 2000 points above an even quiet move.
constexpr int RootQuietBase = -3000;

const char* SideName(int side) { return side == White ? "White" : "Black"; }

// Keeps a line from appearing twice on the screen when the log is stdout itself.
bool LogIsSeparate() { return LogStream != stdout; }

int HorizonFor(int side) {
    // With 60 seconds left the clock is spread over 60 moves, with 61 seconds over 35. A clock at
    // or below zero also gets 35.
    return TimeLimit[side] > 0.0f && TimeLimit[side] <= ShortClockSeconds ? ShortClockHorizon
                                                                          : WholeGameHorizon;
}

// Moves the clock must still last. A control given after more moves than it covers leaves
// no moves to go: then count from the moves played, or use the whole-game horizon.
int MovesToPlanFor(int side) {
    if (MoveLimit[side] > 0) return MoveLimit[side];
    // The TCMove test also protects MovesToControl, which divides by TCMove. The result is
    // therefore positive and BudgetSoftLimit can divide by it.
    if (WholeGameClock || TCMove <= 0) return HorizonFor(side);
    return MovesToControl();
}

// Turns negative, infinite and NaN budgets into 0. With 1 second left, for example, the reserve of
// 2 makes the planned share negative.
float UsableSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

void ResetSearchCounters() {
    GenCnt = 0;
    SearchNodes = CaptureNodes = 0;
    PositionsScored = PositionsFullyScored = 0;
    RptCnt = NullCut = FutlCut = LMR = 0;
    CheckExtCount = RecaptureExtCount = PawnExtCount = OneReplyExtCount = 0;
    HorizonExtCount = MateExtCount = QueenThreatExtCount = 0;
    HashHitCount = HashProbeCount = HashCollisionCount = HashStoreCount = 0;
    PawnHashHitCount = PawnHashProbeCount = 0;
}

void ResetForSearch(int side) {
    SearchingSide = side;
    ElapsedSeconds = 0;
    Lazy = {InitialEvalMargin, InitialEvalMargin};
    MaxPosnScore = {InitialEvalMargin, InitialEvalMargin};
    ResetSearchCounters();
    const SquareSet pawns = Board.pieceSets[White][Pawn] | Board.pieceSets[Black][Pawn];
    RootPawnCount = static_cast<std::int16_t>(PopCount64(pawns));
    // Kings are counted among the pieces: 32 men with 16 pawns give 16.
    RootPieceCount = static_cast<std::int16_t>(PopCount64(Board.occupied) - RootPawnCount);
    RootMaterialBalance =
        static_cast<std::int16_t>(Board.material[side] - Board.material[side ^ 1]);
    // Taken before budgeting, ranking and the book look-up, so the time they use is charged to the
    // clock too.
    SearchStart = ReadClockStamp();
    ClearSearchHeuristics();
    // Must come before Iterate's own decisions to stop, such as the one for a single legal move,
    // or it would wipe them out.
    ClearFlags(StopSearch);
}

// The soft limit under a level time control.
void BudgetSoftLimit(int side) {
    // With 302 seconds left and 30 moves to go, the even share is 10 seconds and the soft limit
    // 9.5.
    SearchSeconds =
        (TimeLimit[side] - ReserveSeconds) / MovesToPlanFor(side) * MoveSharePercent / 100;
    if (WholeGameClock) SearchSeconds = SearchSeconds * WholeGameSharePercent / 100;
    // The comparison is inclusive, so counts 0 to 3 earn the bonus. Iterate changes MovesOutOfBook
    // only later, so the value seen here is the one left by the previous search.
    if (MovesOutOfBook <= BookSearchesBonus) {
        if (!FlagIsSet(XboardMode)) std::printf("Search time bonus near book\n");
        SearchSeconds *= NearBookBonus;
    }
    if (IncrementSeconds != 0 && IncrementSeconds > SearchSeconds) {
        if (!FlagIsSet(XboardMode))
            std::printf("TimeLimit[%s] = %6.2f\n", SideName(side), TimeLimit[side]);
        // An increment larger than the share replaces it only while the clock is comfortable: a
        // share of 3 seconds with an increment of 5 becomes 5 with 40 seconds left, but stays 3
        // with 25.
        if (TimeLimit[side] > IncrementNeedsSeconds) SearchSeconds = IncrementSeconds;
    }
    SearchSeconds = UsableSeconds(SearchSeconds);
}

void BudgetHardLimit(int side) {
    MaxSearchSeconds = HardLimitFactor * SearchSeconds;
    // With 10 seconds left the cap is 7. A soft limit of 3 gives a hard limit of 7 instead of 12,
    // and a soft limit of 7.6 is itself pulled down to 7, so it never exceeds the hard one.
    const double cap = HardLimitClockShare * TimeLimit[side];
    if (MaxSearchSeconds > cap) {
        MaxSearchSeconds = static_cast<float>(cap);
        if (MaxSearchSeconds < SearchSeconds) SearchSeconds = MaxSearchSeconds;
    }
    SearchSeconds = UsableSeconds(SearchSeconds);
    MaxSearchSeconds = UsableSeconds(MaxSearchSeconds);
}

// The root list holds the legal moves of the side to move; GenCnt is their number.
void BuildRootList() {
    // Moves the end of the ply 1 list back to its start, so that moves from an earlier build are
    // not kept.
    MoveListBounds[2] = MoveListBounds[1];
    GenerateAllMoves(1);
    RemoveIllegalMoves();
}

int RootListLength() { return MoveListBounds[2] - MoveListBounds[1]; }

void ScoreRootMoves(int side) {
    for (int i = MoveListBounds[1]; i < MoveListBounds[2]; ++i) {
        MoveEntry& entry = MoveStack[i];
        const MoveWord move = entry.move;
        const int mover = MaterialValue[PieceOnSquare[SourceOf(move)]];
        const int victim = MaterialValue[PieceOnSquare[TargetOf(move)]];
        int score;
        // A cheaper man taking a dearer one wins at least the difference even if it is recaptured,
        // so the exchange need not be played out. With values of 100 and 300 the move gets 200 -
        // 1000 = -800 before the positional terms.
        if (victim != 0 || PromotionOf(move) != 0)
            score = (mover < victim ? victim - mover : ExchangeBalance(move)) + RootCaptureBase;
        else
            score = ExchangeBalance(move) + RootQuietBase;
        entry.score = score + CentralisationTerm(move) + PassedPawnBonus(side, move);
    }
}

// The legal root moves ranked for the first iteration, the first of them in RootBestMove:
// playable even if the search is stopped before any move has a score.
void RankRootList(int side) {
    BuildRootList();
    ScoreRootMoves(side);
    // RootBestMove keeps its old value here; Iterate leaves on an empty list before using it.
    if (RootListLength() == 0) return;
    BringBestToFront(MoveListBounds[1], MoveListBounds[2]);
    RootBestMove = MoveStack[MoveListBounds[1]].move;
}

void AnnounceResult(const char* text) {
    std::printf("%s", text);
    // An interface reading through a pipe would otherwise see the text only when the buffer fills.
    std::fflush(stdout);
    SetFlags(GameEnded);
}

void PrintSearchHeader(int side) {
    const bool showing = FlagIsSet(ShowThinking) && !FlagIsSet(XboardMode);
    if (showing) std::printf("Root = %d, Phase = %d ", RootScore, Phase);
    if (LogIsSeparate())
        std::fprintf(LogStream, "Entered Iterate() for %s.\nRoot = %d\tPhase = %d\t",
                     FlagIsSet(Pondering) ? "pondering" : "analyzing", RootScore, Phase);
    // A depth limit switches off the clock's stop rule in RunIterations, so the depth is shown in
    // place of the times.
    if (DepthLimit) {
        if (LogIsSeparate()) std::fprintf(LogStream, "Depth = %d\n", DepthLimit);
        if (showing) std::printf("Depth = %d\n", DepthLimit);
    } else {
        if (LogIsSeparate())
            std::fprintf(LogStream, "\nTime = %.2f, Max = %.2f, Left = %.2f, Moves= %d\n",
                         SearchSeconds, MaxSearchSeconds, TimeLimit[side], MoveLimit[side]);
        if (showing)
            std::printf("\nTime = %.2f, Max = %.2f, Left = %.2f, Moves = %d\n", SearchSeconds,
                        MaxSearchSeconds, TimeLimit[side], MoveLimit[side]);
    }
    if (FlagIsSet(ShowThinking)) {
        const char* columns = "Ply   Time     Eval      Nodes   Principal-Variation\n";
        if (!FlagIsSet(XboardMode)) std::printf("%s", columns);
        if (LogIsSeparate()) std::fprintf(LogStream, "%s", columns);
    }
}

// Deepens the root search inside aspiration windows until a stop rule fires.
void RunIterations() {
    // The first window is centred on the static evaluation that Iterate put in RootScore.
    int v = RootScore;
    // When a book move or a lone legal move has already set StopSearch, no iteration runs and
    // RootBestMove stands as it is.
    while (!FlagIsSet(StopSearch)) {
        int alpha, beta;
        // After a mate score the window opens fully on the mate's own side and leaves a single
        // point on the other, so a quicker mate fits inside it.
        if (v > MateThreshold) {
            alpha = v - 1;
            beta = ScoreLimit;
        } else if (v < -MateThreshold) {
            alpha = -ScoreLimit;
            beta = v + 1;
        } else {
            // A previous score of 40 gives a window from -35 to 115.
            alpha = std::max(v - AspirationHalfWidth, -ScoreLimit);
            beta = std::min(v + AspirationHalfWidth, ScoreLimit);
        }
        IterationBest = NoScore;
        ++IterationDepth;
        v = RootAlphaBeta(IterationDepth, alpha, beta);
        // A result of 130 against a beta of 115 only shows that the score is at least that high,
        // so the same depth is searched again from 115 upwards. A stopped search is not repeated.
        if (v >= beta && v < ScoreLimit && !FlagIsSet(StopSearch)) {
            PrintSearchLine(v, FailHighMark);
            IterationBest = NoScore;
            v = RootAlphaBeta(IterationDepth, beta, InfiniteScore);
        } else if (v <= alpha && !FlagIsSet(StopSearch)) {
            PrintSearchLine(v, FailLowMark);
            // Cleared again so that the second pass does not compare its moves with scores from
            // the failed window.
            IterationBest = NoScore;
            v = RootAlphaBeta(IterationDepth, -InfiniteScore, alpha);
        }
        PrintSearchLine(v, IterationDoneMark);
        RootScore = v;

        // With a soft limit of 9 seconds no new iteration begins once 6 have passed. The last test
        // ends the search when a mate lies within the depth reached: a score of MateScore - 5
        // stops it from depth 4 on.
        if (IterationDepth >= MaxIterations ||
            (!DepthLimit && FlagIsSet(ClockControl) &&
             ElapsedSeconds >= SearchSeconds * 2 / 3) ||
            std::abs(v) + IterationDepth >= MateScore - 1)
            SetFlags(StopSearch);
        // Pondering goes past the depth limit. A limit of 0 means none, and cannot match because
        // IterationDepth is at least 1 here.
        if (!FlagIsSet(Pondering) && IterationDepth == DepthLimit) break;
    }
}

void PrintStatistics() {
    const long long nodes = TotalNodes();
    const long long rate = ElapsedSeconds > 0 ? std::llround(nodes / ElapsedSeconds) : 0;
    // The added 1 avoids a division by zero when nothing was counted, at the price of reading
    // slightly low: 100 of 100 prints as 99.
    const auto percent = [](long long part, long long whole) {
        return static_cast<unsigned long long>(part) * 100 /
               (static_cast<unsigned long long>(whole) + 1);
    };
    std::fprintf(LogStream, "\nTime = %.1f Rate=%lld Nodes=[%lld/%lld/%lld] GenCnt=%lld\n",
                 ElapsedSeconds, rate, static_cast<long long>(SearchNodes),
                 static_cast<long long>(CaptureNodes), nodes, static_cast<long long>(GenCnt));
    std::fprintf(LogStream, "Eval=[%lld/%lld] RptCnt=%lld NullCut=%lld FutlCut=%lld\n",
                 static_cast<long long>(PositionsFullyScored),
                 static_cast<long long>(PositionsScored), static_cast<long long>(RptCnt),
                 static_cast<long long>(NullCut), static_cast<long long>(FutlCut));
    std::fprintf(LogStream,
                 "Ext: Chk=%lld Recap=%lld Pawn=%lld OneRep=%lld Horz=%lld Mate=%lld "
                 "KThrt=%lld\n",
                 static_cast<long long>(CheckExtCount), static_cast<long long>(RecaptureExtCount),
                 static_cast<long long>(PawnExtCount), static_cast<long long>(OneReplyExtCount),
                 static_cast<long long>(HorizonExtCount), static_cast<long long>(MateExtCount),
                 static_cast<long long>(QueenThreatExtCount));
    std::fprintf(LogStream, "Red: LMR=%lld\n", static_cast<long long>(LMR));
    std::fprintf(LogStream, "Material=[%d/%d : %d/%d] ", Board.pieceMaterial[White],
                 Board.pieceMaterial[Black], Board.material[White], Board.material[Black]);
    std::fprintf(LogStream, "Lazy=[%d/%d] ", Lazy[White], Lazy[Black]);
    std::fprintf(LogStream, "MaxPosnScore=[%d/%d]\n", MaxPosnScore[White], MaxPosnScore[Black]);
    std::fprintf(LogStream, "Hash: Success=%llu%% Collision=%llu%% Pawn=%llu%%\n",
                 percent(HashHitCount, HashProbeCount), percent(HashCollisionCount, HashStoreCount),
                 percent(PawnHashHitCount, PawnHashProbeCount));
}

void ChargeClock(int side) {
    if (WholeGameClock) {
        // A whole-game clock has no control to count down to, so the number of moves is set afresh
        // after each move, from the time left before this move is charged.
        MoveLimit[side] = HorizonFor(side);
        if (!FlagIsSet(XboardMode)) {
            std::printf("MoveLimit is %d\n", MoveLimit[side]);
            std::printf("TimeLimit is %f\n", TimeLimit[side]);
        }
    } else {
        --MoveLimit[side];
    }
    // Relies on Iterate having measured ElapsedSeconds after the search ended.
    TimeLimit[side] = static_cast<float>(TimeLimit[side] - ElapsedSeconds);
    if (IncrementSeconds != 0) TimeLimit[side] += IncrementSeconds;
    // The last move of a control starts the count for the next one.
    if (MoveLimit[side] == 0) MoveLimit[side] = TCMove;
}

void AnnounceMove(MoveWord move, const char* san) {
    if (FlagIsSet(XboardMode)) {
        const char* coordinates = MoveToCoordinates(move);
        std::printf("move %s\n", coordinates);
        // The interface waits for this line, so it must not linger in the output buffer.
        std::fflush(stdout);
        if (LogIsSeparate()) {
            std::fprintf(LogStream, "%d. ... %s\n", GamePly / 2 + 1, coordinates);
            std::fprintf(LogStream, "My move is: %s\n", coordinates);
            std::fflush(LogStream);
        }
        return;
    }
    // A book move skipped the iterations, so there are no search figures worth showing.
    if (!PlayedFromBook) PrintStatistics();
    if (!FlagIsSet(SolveRun)) DrawBoardText();
    std::printf("\nMy move is : %s\n", san);
    std::fflush(stdout);
    if (LogIsSeparate()) {
        std::fprintf(LogStream, "\nMy move is : %s\n", san);
        std::fflush(LogStream);
    }
}

// After the engine's move: mate, stalemate, the fifty-move rule and repetition.
void AnnounceGameEnd() {
    // The move is already on the board, so this lists the opponent's replies and overwrites the
    // root list of the finished search.
    BuildRootList();
    if (RootListLength() == 0) {
        const int side = Board.sideToMove;
        if (!SquareAttackedBy(Board.kingSquare[side], side ^ 1))
            AnnounceResult("1/2-1/2 {stalemate}\n");
        else
            AnnounceResult(SearchingSide == Black ? "0-1 {computer wins as black}\n"
                                                  : "1-0 {computer wins as white}\n");
    }
    if (GamePly - LastIrreversiblePly > 100) {
        AnnounceResult("1/2-1/2 {Draw by 50 move rule}\n");
        return;
    }
    // Two earlier occurrences and the present position make three.
    if (EarlierOccurrences(2) >= 2) AnnounceResult("1/2-1/2 {Draw by 3-fold repetion}\n");
}

void PlayChosenMove(int side) {
    // Drops the bits that are not part of the move's identity, such as a captured piece, before
    // the move is written and played.
    MoveWord move = RootBestMove & MoveIdentityMask;
    // Must come before PlayMove, because the notation depends on the position the move is made
    // from. The text is left in SanText and copied, so the game record does not depend on that
    // shared buffer.
    FormatMoveSan(move, 1);
    PlyRecord& record = GameHistory[GamePly + 1];
    std::memcpy(record.san, SanText, sizeof record.san);
    record.seconds = static_cast<float>(ElapsedSeconds);
    PlayMove(side, move);
    if (FlagIsSet(ClockControl)) ChargeClock(side);
    AnnounceMove(move, record.san);
    AnnounceGameEnd();
}

}  // namespace

// The chosen move arrives in RootBestMove, so a book move is played and recorded on the same path
// as a searched one.
BookStatus ConsultOpeningBook(int listing) { return ChooseBookMove(listing, RootBestMove); }

int MovesToControl() {
    // With 40 moves per control, GamePly 24 means 12 moves played and 28 to go. At GamePly 79 the
    // remainder is 0 and a full 40 are due. TCMove must not be zero.
    const int movesPlayed = (GamePly + 1) / 2;
    return TCMove - movesPlayed % TCMove;
}

void Iterate() {
    const int side = Board.sideToMove;
    ResetForSearch(side);
    // Pondering records no move, so a full game record does not prevent it.
    if (!FlagIsSet(Pondering) && !GameHasRoomForMove()) {
        std::printf("Error (game record full)\n");  // the move could not be recorded
        std::fflush(stdout);
        return;
    }
    if (!PositionCanBeSearched()) {
        if (!FlagIsSet(Pondering)) {
            std::printf("Error (illegal position): no search\n");
            std::fflush(stdout);
        }
        SetFlags(StopSearch | GameEnded);
        return;
    }
    // Has to precede the book look-up, which resets or raises the count that decides the near-book
    // bonus.
    if (FlagIsSet(ClockControl)) BudgetSoftLimit(side);

    IterationDepth = 0;
    RankRootList(side);

    const bool inCheck = SquareAttackedBy(Board.kingSquare[side], side ^ 1);
    InCheckAtPly[1] = inCheck;
    if (RootListLength() == 0) {
        // A game already marked as ended has had its result announced, so it is not announced
        // twice.
        if (!FlagIsSet(GameEnded)) {
            if (!inCheck)
                AnnounceResult("1/2-1/2 {stalemate}\n");
            else
                AnnounceResult(SearchingSide == Black ? "1-0 {computer loses as black}\n"
                                                      : "0-1 {computer loses as white}\n");
        }
        SetFlags(StopSearch | GameEnded);
        return;
    }
    // The only move needs no thought; it is still charged, played and announced below.
    if (RootListLength() == 1) SetFlags(StopSearch);

    // The widest window keeps the evaluation's early exits from replacing the full score that
    // seeds the first iteration.
    RootScore = PositionScore(-InfiniteScore, InfiniteScore);
    PlayedFromBook = 0;
    const bool askBook = BookPolicy != BookOff && !FlagIsSet(SolveRun | Pondering) &&
                         MovesOutOfBook <= BookSearchesBonus;
    const BookStatus book = askBook ? ConsultOpeningBook(0) : BookNotFound;
    if (book == BookDone) {
        MovesOutOfBook = 0;
        SetFlags(StopSearch);
        PlayedFromBook = 1;
    } else {
        ++MovesOutOfBook;
        if (book == BookNoCandidate) {
            GenCnt = 0;  // the book's look-up rebuilt the root list without its ranking
            RankRootList(side);
        }
    }

    // Waits until the soft limit is final, and may still lower it.
    if (FlagIsSet(ClockControl)) BudgetHardLimit(side);
    PrintSearchHeader(side);
    RunIterations();

    // Replaces the running value with the full duration, which goes into the game record and off
    // the clock.
    ElapsedSeconds = SecondsSince(SearchStart);
    if (FlagIsSet(Pondering)) return;
    // In engine mode a "result", "new" or "quit" stopped the search: the interface will
    // never see this move, so the game record must not hold it either.
    if (FlagIsSet(XboardMode) && FlagIsSet(GameEnded)) return;
    PlayChosenMove(side);
}
