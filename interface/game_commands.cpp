#include "interface/game_commands.h"

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/start_position.h"
#include "interface/engine_flags.h"
#include "interface/game_state.h"
#include "interface/input_thread.h"
#include "interface/log_stream.h"
#include "search/hash_table.h"
#include "search/iterate.h"

int ComputerSide = 1;
std::uint32_t FlagsBeforeAnalyze = 0;

void ResetGameState() {
    GameHistory[0].positionKey = PositionKey;
    LastIrreversiblePly = 0;
    ClearFlags(GameEnded);
    GamePly = -1;
    PromptPly = -1;
    ClearTranspositionTables();
    ClearPawnHashTables();
    MovesOutOfBook = 0;
    CaptureCount = {0, 0};
}

void HandleNew() {
    ResetToStartPosition();
    ResetGameState();  // a new game record, empty tables
    if (!FlagIsSet(AnalyzeMode)) ClearFlags(ForceMode);  // analysis keeps the engine quiet
    ComputerRating = OpponentRating = 0;
    ClearFlags(ComputerToMove);
}

void HandleGo() {
    ComputerSide = Board.sideToMove;
    SetFlags(ComputerToMove);
    ClearFlags(ForceMode | StopSearch | GameEnded);
}

void HandleForce() { SetFlags(ForceMode); }

void HandleQuit() { SetFlags(QuitRequested); }

void HandleExit() {
    if (FlagIsSet(AnalyzeMode))
        EngineFlags.store(FlagsBeforeAnalyze, std::memory_order_relaxed);
    else
        HandleQuit();
}
