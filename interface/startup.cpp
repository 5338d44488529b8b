#include "interface/startup.h"

#include "board/keys.h"
#include "board/start_position.h"
#include "board/tables.h"
#include "interface/input_thread.h"
#include "interface/ponder.h"
#include "search/hash_table.h"

void RunStartupInitialization(bool launch_input_thread) {
    InputThread = {ReleaseInputThread, AwaitNextLineUnprompted, PollPendingCommand};
    BuildLeadingBitTable();
    BuildSquareBitMasks();
    BuildEmptyBoardAttackMasks();
    BuildRayAndDirectionTables();
    BuildPathTable();
    BuildRankFileMasks();
    BuildPassedPawnMasks();
    BuildNeighbourFileMasks();
    BuildPawnRaceMasks();
    BuildPopCountTable();
    BuildRotatedAttackTables();
    BuildCornerPatternMasks();
    BuildDistanceTables();
    ResetToStartPosition();  // keys are not drawn yet, so its keys are 0 until below
    FillPositionHashKeys();
    ReserveSearchTables();
    RecomputeHashKeys();
    if (launch_input_thread) LaunchInputThread();
}
