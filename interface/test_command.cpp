/*
 * Runs the generators and the evaluator in bulk for the "test" command, either listing results or
 * timing them. HandleTest finds the routine in TestWords; all but BenchMoveGen work through
 * ForEachPosition, which loads each EPD position onto the global board. The timed runs take their
 * totals from global counters, which are zeroed before the clock starts.
 */
#include "interface/test_command.h"

#include <cstdint>
#include <cstdio>

#include "board/board.h"
#include "board/diagram.h"
#include "board/epd_position.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/start_position.h"
#include "files/epd.h"
#include "interface/commands.h"
#include "interface/show_command.h"
#include "search/evaluation.h"
#include "search/thinking.h"

namespace {

// The files the listings and the timed runs read, relative to the working directory.
constexpr const char* MoveListFile = "TEST/GMG1.epd";
constexpr const char* EvaluationFile = "../test/wac.epd";

// Repeat counts that keep timings comparable between builds.
constexpr int MoveGenRepeats = 2000000;
constexpr int CaptureGenRepeats = 200000;
constexpr int EvaluationRepeats = 30000;

// Wide enough that ordinary scores fall inside, so PositionScore does not take its lazy exits.
constexpr int FullWindow = 32767;

// Leaves GenCnt alone, so that the timed loops can empty the list on each pass while the count
// keeps growing.
void EmptyRootList() { MoveListBounds[2] = MoveListBounds[1]; }

// Dividing by a floating constant keeps the fraction: 10 s 250000 us to 12 s 750000 us gives 2 +
// 0.5 = 2.5.
double SecondsBetween(const ClockStamp& start, const ClockStamp& end) {
    return (end.seconds - start.seconds) + (end.microseconds - start.microseconds) / 1000000.0;
}

// Reads every position of path, printing its id line, and runs work on each. The positions
// replace the board, so the game record of the old position is dropped afterwards.
template <typename Work>
void ForEachPosition(const char* path, Work work) {
    bool anyPosition = false;
    while (FetchEpdPosition(path, EpdReadAndShow)) {
        anyPosition = true;
        ClearUnrealEnPassantSquare();
        work();
    }
    // When no position was read the board is still the old one, so its game record is kept.
    if (anyPosition) ResetGameState();
}

void ListLegalMoves(void (*generate)(int)) {
    ForEachPosition(MoveListFile, [generate] {
        DrawBoardText();
        // Zeroed for each position, so the total printed below belongs to that position alone.
        GenCnt = 0;
        EmptyRootList();
        generate(1);
        RemoveIllegalMoves();
        PrintGeneratedMoves();
        std::printf("No. of moves generated = %lu\n\n", static_cast<unsigned long>(GenCnt));
    });
}

void ListMoves() { ListLegalMoves(GenerateAllMoves); }
void ListCaptures() { ListLegalMoves(GenerateCaptureMoves); }

void ListEvaluations() {
    ForEachPosition(EvaluationFile, [] {
        DrawBoardText();
        int score = PositionScore(-FullWindow, FullWindow);
        std::printf(Board.sideToMove == White ? "W : " : "B : ");
        std::printf("score = %d\n\n", score);
    });
}

// Times repeat on every position of the evaluation file, printing the running time after
// each; then what count, zeroed first, has counted and the totals.
template <typename Repeat>
void TimeOverPositions(const char* countLabel, std::int64_t& count, Repeat repeat) {
    count = 0;
    double seconds = 0.0;
    ForEachPosition(EvaluationFile, [&] {
        ClockStamp start{};
        ClockStamp end{};
        // The clock is read right around repeat, which keeps file reading and board printing out
        // of the measured time.
        ReadWallClock(&start, nullptr);
        repeat();
        ReadWallClock(&end, nullptr);
        seconds += SecondsBetween(start, end);
        std::printf("Time = %f\n", seconds);
    });
    std::printf("%s = %lu\n", countLabel, static_cast<unsigned long>(count));
    std::printf("Time taken = %f\n", seconds);
    // With no positions read, seconds stays 0 and the division is skipped.
    if (seconds > 0) std::printf("Rate = %f\n", count / seconds);
}

void BenchCaptureGen() {
    TimeOverPositions("No. of moves generated", GenCnt, [] {
        for (int i = 0; i < CaptureGenRepeats; ++i) {
            EmptyRootList();
            GenerateCaptureMoves(1);
        }
    });
}

// PositionsFullyScored rises only on the full path, so positions that PositionScore settles early,
// such as bare-king endings, add time but no count. On repeated calls the piece part normally
// comes from PiecePartTable, so the rate mostly reflects the cheaper terms and a table lookup.
void BenchEvaluation() {
    TimeOverPositions("No. of positions evaluated", PositionsFullyScored, [] {
        for (int i = 0; i < EvaluationRepeats; ++i) PositionScore(-FullWindow, FullWindow);
    });
}

// Times the position now on the board and reads no file, so results compare only when the same
// position is set up. Illegal moves are not filtered out, here or in BenchCaptureGen.
void BenchMoveGen() {
    GenCnt = 0;
    ClockStamp start{};
    ClockStamp end{};
    ReadWallClock(&start, nullptr);
    for (int i = 0; i < MoveGenRepeats; ++i) {
        EmptyRootList();
        GenerateAllMoves(1);
    }
    ReadWallClock(&end, nullptr);
    double seconds = SecondsBetween(start, end);
    std::printf("Time = %f\n", seconds);
    std::printf("No. of moves generated = %lu\n", static_cast<unsigned long>(GenCnt));
    std::printf("Time taken = %f secs\n", seconds);
    if (seconds > 0) std::printf("Rate = %f moves/sec.\n", GenCnt / seconds);
}

struct TestWord {
    const char* word;
    void (*run)();
};

// Tried from the top, and the first match ends the search: if MatchKeyword accepts a typed word
// for two entries, the earlier one runs.
constexpr TestWord TestWords[] = {
    {"movelist", ListMoves},       {"capture", ListCaptures}, {"movegenspeed", BenchMoveGen},
    {"capturespeed", BenchCaptureGen}, {"eval", ListEvaluations}, {"evalspeed", BenchEvaluation},
};

}  // namespace

int ReadWallClock(ClockStamp* stamp, void*) {
    if (stamp != nullptr) *stamp = ReadClockStamp();
    return 0;
}

void HandleTest() {
    for (const TestWord& test : TestWords) {
        if (MatchKeyword(CommandWords[1], test.word)) {
            test.run();
            break;
        }
    }
    std::fflush(stdout);
}
