#include "search/iterate.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/history.h"
#include "board/movelist.h"
#include "interface/game_commands.h"
#include "search/search_counters.h"
#include "search/search_positions.h"
#include "state/clock_settings.h"
#include "state/game_state.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct ClockCase {
    float timeLeft;
    int movesLeft;
    int tcMove;
    int wholeGame;
    int movesOutOfBook;
    float soft, hard;  // the limits the search used
};

// Runs one search of the start position to depth 1 under a level time control and gives
// what it printed.
std::string SearchUnderClock(const ClockCase& c) {
    SetUpSearchPosition(StartFen);
    SetFlags(ClockControl);
    TimeLimit = {c.timeLeft, c.timeLeft};
    MoveLimit = {c.movesLeft, c.movesLeft};
    TCMove = c.tcMove;
    WholeGameClock = c.wholeGame;
    IncrementSeconds = 0;
    MovesOutOfBook = c.movesOutOfBook;
    DepthLimit = 1;
    testing::internal::CaptureStdout();
    Iterate();
    std::string printed = testing::internal::GetCapturedStdout();
    ClearFlags(ClockControl);
    DepthLimit = 0;
    return printed;
}

TEST(Iterate, TimeBudgetUnderALevelControl) {
    const ClockCase cases[] = {
        {300, 40, 40, 0, 4, 7.0775f, 28.31f},
        {300, 40, 40, 1, 4, 6.5113f, 26.0452f},         // whole-game clock
        {300, 40, 40, 0, 2, 7.0775f * 1.5f, 42.465f},   // just out of book
        {300, 0, 40, 0, 4, 7.0775f, 28.31f},             // control given late: count moves
        {300, -3, 0, 0, 4, 298.0f / 35 * 95 / 100, 298.0f / 35 * 95 / 100 * 4},
        {1, 40, 40, 0, 4, 0, 0},                         // less than the reserve left
        {30, 1, 40, 0, 4, 21.0f, 21.0f},                 // capped by the clock
    };
    for (const ClockCase& c : cases) {
        SearchUnderClock(c);
        EXPECT_FLOAT_EQ(SearchSeconds, c.soft) << c.timeLeft << " " << c.movesLeft;
        EXPECT_FLOAT_EQ(MaxSearchSeconds, c.hard) << c.timeLeft << " " << c.movesLeft;
        EXPECT_EQ(GamePly, 0);  // the move was played
    }
}

TEST(Iterate, ChargesTheClockOfTheMover) {
    SearchUnderClock({300, 40, 40, 0, 4, 0, 0});
    EXPECT_EQ(MoveLimit[White], 39);
    EXPECT_EQ(MoveLimit[Black], 40);
    EXPECT_LE(TimeLimit[White], 300.0f);
    EXPECT_GT(TimeLimit[White], 290.0f);

    SearchUnderClock({300, 40, 40, 1, 4, 0, 0});
    EXPECT_EQ(MoveLimit[White], 35);  // more than a minute left on a whole-game clock
    SearchUnderClock({50, 40, 40, 1, 4, 0, 0});
    EXPECT_EQ(MoveLimit[White], 60);
    SearchUnderClock({300, 1, 40, 0, 4, 0, 0});
    EXPECT_EQ(MoveLimit[White], 40);  // the control starts again
}

TEST(Iterate, ConsoleMessagesOfTheBudget) {
    const std::string printed = SearchUnderClock({300, 40, 40, 0, 2, 0, 0});
    EXPECT_NE(printed.find("Search time bonus near book\n"), std::string::npos);
}

TEST(Iterate, PlaysALegalMoveWhenStoppedAtOnce) {
    // No time control, no depth limit: the first check of the clock ends the search.
    SetUpSearchPosition(StartFen);
    MaxSearchSeconds = 0;
    SearchSeconds = 0;
    RootBestMove = MakeMove(A1, A8);  // left from some other position
    testing::internal::CaptureStdout();
    Iterate();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(GamePly, 0);
    const MoveWord played = GameHistory[0].move & MoveIdentityMask;
    TakeBackMove(Board.sideToMove, GameHistory[0].move);
    bool legal = false;
    for (MoveWord move : MovesGeneratedAt(1)) legal = legal || move == played;
    EXPECT_TRUE(legal);
}

TEST(Iterate, FixedDepthSearchRepeatsExactly) {
    struct Result {
        long long nodes;
        MoveWord move;
        int score;
    };
    const auto search = []() {
        testing::internal::CaptureStdout();
        HandleNew();
        DepthLimit = 5;
        Iterate();
        testing::internal::GetCapturedStdout();
        return Result{TotalNodes(), GameHistory[0].move, RootScore};
    };
    const Result first = search();
    const Result second = search();
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_EQ(first.move, second.move);
    EXPECT_EQ(first.score, second.score);
    HandleNew();
}

}  // namespace
