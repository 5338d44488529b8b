#include "interface/clock_commands.h"

#include <cstdio>
#include <cstdlib>

#include "interface/clock_settings.h"
#include "interface/commands.h"
#include "interface/engine_flags.h"

namespace {

// A fixed time per move keeps a margin for the move's own overheads: a tenth of short
// times, half a second of longer ones.
constexpr int ShortMoveSeconds = 5;
constexpr double ShortMoveShare = 0.9;
constexpr double LongMoveMargin = 0.5;

}  // namespace

void HandleDepth() {
    DepthLimit = std::atoi(CommandWords[1]);
    if (!FlagIsSet(XboardMode)) std::printf("Search to a depth of %d\n", DepthLimit);
}

void HandleSt() {
    std::sscanf(CommandWords[1], "%d", &IncrementSeconds);
    WholeGameClock = 0;
    const int seconds = IncrementSeconds;
    const double limit =
        seconds <= ShortMoveSeconds ? seconds * ShortMoveShare : seconds - LongMoveMargin;
    SearchSeconds = MaxSearchSeconds = static_cast<float>(limit);
    ClearFlags(ClockControl);
}

void HandlePost() { SetFlags(ShowThinking); }
void HandleNopost() { ClearFlags(ShowThinking); }
void HandleHard() { SetFlags(PonderAllowed); }
void HandleEasy() { ClearFlags(PonderAllowed); }
