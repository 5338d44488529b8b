#include "interface/clock_commands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/history.h"
#include "interface/commands.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"

namespace {

// A fixed time per move keeps a margin for the move's own overheads: a tenth of short
// times, half a second of longer ones.
constexpr int ShortMoveSeconds = 5;
constexpr double ShortMoveShare = 0.9;
constexpr double LongMoveMargin = 0.5;

// "level" with 0 moves: the clock covers the rest of the game, planned as this many moves.
constexpr int WholeGameMoves = 35;
// "undo" gives the control a move back for every half-move it takes back, so the count of
// moves to go keeps room above the longest control for a whole game record of them.
constexpr int MaxControlMoves = INT_MAX - GameHistorySize;
// Without minutes the increment is all there is; a move may use half of it.
constexpr float IncrementShare = 0.5f;

constexpr long long BytesPerMegabyte = 1048576;
// One slot is an entry in each of the two transposition arrays.
constexpr long long BytesPerSlot = 2 * sizeof(TranspositionEntry);

void Reply(const char* text, const char* word) {
    std::printf(text, word);
    std::fflush(stdout);
}

const char* OnOff(std::uint32_t bit) { return FlagIsSet(bit) ? "on" : "off"; }

// "on" and "off" set and clear bit; any other word only shows the state.
void SwitchFlag(std::uint32_t bit, const char* message) {
    if (MatchKeyword(CommandWords[1], "off"))
        ClearFlags(bit);
    else if (MatchKeyword(CommandWords[1], "on"))
        SetFlags(bit);
    Reply(message, OnOff(bit));
}

void ResizeTables(long long slots) {
    AdjustHashSize(slots);
    ReserveSearchTables();
}

}  // namespace

void HandleLevel() {
    DepthLimit = 0;
    float minutes = 0.0f, seconds = 0.0f;
    if (std::sscanf(CommandWords[1], "%d %f:%f %d", &TCMove, &minutes, &seconds,
                    &IncrementSeconds) == 4) {
        ControlMinutes = seconds / 60 + minutes;
    } else if (std::sscanf(CommandWords[1], "%d %f %d", &TCMove, &ControlMinutes,
                           &IncrementSeconds) < 3) {
        // The control is still applied from whatever was read.
        std::printf("Error (incorrect number of parameters):%s %s\n", CommandWords[0],
                    CommandWords[1]);
    }
    const bool engineProtocol = FlagIsSet(XboardMode);
    TCMove = std::min(TCMove, MaxControlMoves);
    // A negative number of moves is no control of its own: like 0, the whole game.
    if (TCMove <= 0) {
        TCMove = WholeGameMoves;
        if (!engineProtocol) std::printf("TCMove = %d\n", TCMove);
        WholeGameClock = 1;
    } else {
        WholeGameClock = 0;
    }
    SetFlags(ClockControl);
    // Also an increment-only control budgets by the moves to go.
    MoveLimit[White] = MoveLimit[Black] = MovesToControl();
    if (ControlMinutes != 0) {  // a value that is not a number counts as minutes given
        TimeLimit[White] = TimeLimit[Black] = ControlMinutes * 60;
        if (!engineProtocol)
            std::printf("Time Control: %d moves in %.2f secs\n", MoveLimit[White],
                        TimeLimit[White]);
    } else {
        SearchSeconds = IncrementSeconds * IncrementShare;
    }
    if (!engineProtocol) std::printf("Fischer increment of %d seconds\n", IncrementSeconds);
    std::fflush(stdout);
}

void HandleTime() { TimeLimit[Board.sideToMove ^ 1] = std::atoi(CommandWords[1]) / 100.0f; }

void HandleOtim() { TimeLimit[Board.sideToMove] = std::atoi(CommandWords[1]) / 100.0f; }

void HandleSt() {
    std::sscanf(CommandWords[1], "%d", &IncrementSeconds);
    WholeGameClock = 0;
    const int seconds = IncrementSeconds;
    const double limit =
        seconds <= ShortMoveSeconds ? seconds * ShortMoveShare : seconds - LongMoveMargin;
    SearchSeconds = MaxSearchSeconds = static_cast<float>(limit);
    ClearFlags(ClockControl);
}

void HandleDepth() {
    // A depth limit switches the clock off, so a depth that no iteration reaches would let
    // the search run on forever: a negative number, or one too large for an int (which
    // atoi would have wrapped to a negative one), counts as no limit.
    const long long depth = std::strtoll(CommandWords[1], nullptr, 10);
    DepthLimit = depth < 0 || depth > INT_MAX ? 0 : static_cast<int>(depth);
    if (!FlagIsSet(XboardMode)) {
        std::printf("Search to a depth of %d\n", DepthLimit);
        std::fflush(stdout);
    }
}

void HandleNps() { NodeRateLimit = std::atoi(CommandWords[1]); }

void HandleHash() { SwitchFlag(HashingOn, "Hashing %s\n"); }

void HandleNull() { SwitchFlag(NullMoveOn, "Null moves %s\n"); }

void HandleHashsize() {
    if (*CommandWords[1] == 0) {
        std::printf("Current HashSize is %d slots\n", HashSize);
        std::fflush(stdout);
        return;
    }
    char* end = nullptr;
    errno = 0;
    const long long slots = std::strtoll(CommandWords[1], &end, 10);
    if (errno != 0 || *end != 0) {
        std::printf("Hashsize out of Range or Invalid\n");
        std::fflush(stdout);
        return;
    }
    ResizeTables(slots);
}

void HandleMemory() {
    const long long megabytes = std::atoi(CommandWords[1]);
    ResizeTables(megabytes * BytesPerMegabyte / BytesPerSlot);
}

void HandlePost() { SetFlags(ShowThinking); }
void HandleNopost() { ClearFlags(ShowThinking); }
void HandleHard() { SetFlags(PonderAllowed); }
void HandleEasy() { ClearFlags(PonderAllowed); }
