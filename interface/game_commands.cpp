#include "interface/game_commands.h"

#include "interface/engine_flags.h"
#include "interface/game_state.h"

int ComputerSide = 1;
std::uint32_t FlagsBeforeAnalyze = 0;

// Stand-in until the game-control commands are built.
void ResetGameState() {}

void HandleQuit() { SetFlags(QuitRequested); }

void HandleExit() {
    if (FlagIsSet(AnalyzeMode))
        EngineFlags.store(FlagsBeforeAnalyze, std::memory_order_relaxed);
    else
        HandleQuit();
}
