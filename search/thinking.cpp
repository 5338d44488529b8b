#include "search/thinking.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/node_search.h"
#include "search/root_search.h"
#include "search/search_counters.h"
#include "search/search_room.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/log_stream.h"

ClockStamp SearchStart = {0, 0};

namespace {

// A variation line breaks before the move that follows 32 characters of moves.
constexpr int VariationWrapLength = 32;

bool LogIsSeparate() { return LogStream != stdout; }

[[gnu::format(printf, 1, 2)]] void PrintToLog(const char* format, ...) {
    if (!LogIsSeparate()) return;
    std::va_list args;
    va_start(args, format);
    std::vfprintf(LogStream, format, args);
    va_end(args);
}

// To standard output, and the same text to the log file when one is open.
[[gnu::format(printf, 1, 2)]] void PrintToBoth(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    std::vprintf(format, args);
    if (LogIsSeparate()) std::vfprintf(LogStream, format, copy);
    va_end(copy);
    va_end(args);
}

bool PonderingForOpponent() { return FlagIsSet(Pondering) && !FlagIsSet(AnalyzeMode); }

long Centiseconds(double seconds) { return std::lround(seconds * 100.0); }

void PrintLineHead(int score, char marker) {
    const long long nodes = TotalNodes();
    if (FlagIsSet(XboardMode)) {
        // While pondering the side to move is the opponent: show the engine's view.
        const int shown = PonderingForOpponent() ? -score : score;
        PrintToBoth("%d %d %ld %lld ", IterationDepth, shown, Centiseconds(ElapsedSeconds),
                    nodes);
    } else if (score > MateThreshold) {
        PrintToBoth("\r%2d%c%7.2f  Mat%02d%10lld\t", IterationDepth, marker, ElapsedSeconds,
                    (MateScore - score) / 2, nodes);
    } else if (score < -MateThreshold) {
        PrintToBoth("\r%2d%c%7.2f -Mat%02d%10lld\t", IterationDepth, marker, ElapsedSeconds,
                    (MateScore + score) / 2, nodes);
    } else {
        PrintToBoth("\r%2d%c%7.2f%7d%10lld\t", IterationDepth, marker, ElapsedSeconds, score,
                    nodes);
    }
}

// The root move; while pondering for the opponent it stands in parentheses on screen.
void PrintFirstMove(const char* san) {
    std::printf(PonderingForOpponent() ? " (%s)" : " %s", san);
    PrintToLog(" %s", san);
}

// True when move can be played here and does not leave the mover's king attacked. Table
// entries may belong to another position that shares the bucket.
bool IsLegalHere(MoveWord move) {
    if (!MoveFitsPosition(move)) return false;
    const int side = Board.sideToMove;
    PlayMove(side, move);
    const bool legal = !SquareAttackedBy(Board.kingSquare[side], side ^ 1);
    TakeBackMove(side ^ 1, move);
    return legal;
}

// The move of ply e of the principal variation: the table entry of this position whose
// score is the iteration's best seen from ply e. NoMove ends the variation.
MoveWord VariationMoveAt(int e) {
    const int expected = (e & 1) ? IterationBest : -IterationBest;
    const TranspositionEntry* bucket = TranspositionBucket(Board.sideToMove);
    for (int slot = 0; slot < 2; ++slot) {
        const TranspositionEntry& entry = bucket[slot];
        if (entry.key != PositionKey || ScoreFromTable(entry.score, e) != expected) continue;
        const MoveWord move = entry.move & MoveIdentityMask;
        return IsLegalHere(move) ? move : NoMove;
    }
    return NoMove;
}

// Plays move and lists the replies of the next ply, which the SAN of the next move needs.
void PlayVariationMove(MoveWord move, int nextPly) {
    PlayMove(Board.sideToMove, move);
    MoveListBounds[nextPly + 1] = MoveListBounds[nextPly];
    GenerateAllMoves(nextPly);
}

// The moves after the root move, replayed from the table; the board is restored after.
void PrintVariation(int score, int firstLength) {
    if (!RoomForPly(2)) return;
    PlayVariationMove(RootBestMove & MoveIdentityMask, 2);
    int played = 1;
    int length = firstLength;
    int e = 2;
    MoveWord move = FlagIsSet(HashingOn) ? VariationMoveAt(e) : NoMove;
    while (move != NoMove) {
        if (IsMateScore(score) && MateScore - e == std::abs(score)) break;
        if (EarlierOccurrences(1) > 0) break;
        if (!RoomForPly(e + 1)) break;
        if (length >= VariationWrapLength) {
            if (!FlagIsSet(XboardMode)) std::printf("\n\t\t\t\t");
            PrintToLog("\n\t\t\t\t");
            length = 0;
        }
        FormatMoveSan(move, e);
        PrintToBoth(" %s", SanText);
        length += static_cast<int>(std::strlen(SanText));
        PlayVariationMove(move, e + 1);
        ++played;
        ++e;
        move = VariationMoveAt(e);
    }
    for (; played > 0; --played) TakeBackMove(Board.sideToMove, GameHistory[GamePly].move);
}

}  // namespace

ClockStamp ReadClockStamp() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return {static_cast<std::int32_t>(now.tv_sec),
            static_cast<std::int32_t>(now.tv_nsec / 1000000 * 1000)};
}

double SecondsSince(ClockStamp stamp) {
    if (NodeRateLimit > 0) return static_cast<double>(TotalNodes()) / NodeRateLimit;
    const ClockStamp now = ReadClockStamp();
    return (now.seconds - stamp.seconds) + (now.microseconds - stamp.microseconds) / 1000000.0;
}

void PrintSearchLine(int score, char marker) {
    if (!FlagIsSet(ShowThinking)) return;
    if (FlagIsSet(SolveRun) && SearchNodes < SolveProgressNodes) return;
    if (marker == NewBestMark && (IterationDepth == 1 || FlagIsSet(XboardMode))) return;
    if (IterationBest == NoScore) return;
    if (marker != IterationDoneMark && FlagIsSet(XboardMode)) return;

    ElapsedSeconds = SecondsSince(SearchStart);
    PrintLineHead(score, marker);
    if (marker == FailLowMark) {
        PrintToBoth("\n");
    } else {
        FormatMoveSan(RootBestMove & MoveIdentityMask, 1);
        char first[sizeof SanText];
        std::memcpy(first, SanText, sizeof first);
        PrintFirstMove(first);
        if (marker != FailHighMark) PrintVariation(score, static_cast<int>(std::strlen(first)));
        PrintToBoth("\n");
    }
    std::fflush(stdout);
    if (LogIsSeparate()) std::fflush(LogStream);
}

void ShowAnalysisStatus() {
    std::printf("stat01: %ld %lld %d %d %d %s\n", Centiseconds(SecondsSince(SearchStart)),
                static_cast<long long>(TotalNodes()), IterationDepth, RootMovesLeft,
                RootMoveCount, RootSanCopy);
    std::fflush(stdout);
}
