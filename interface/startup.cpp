#include "interface/startup.h"

#include "board/keys.h"
#include "board/start_position.h"
#include "board/tables.h"
#include "interface/input_thread.h"
#include "interface/ponder.h"
#include "search/hash_table.h"

void RunStartupInitialization(bool launch_input_thread) {
    // The layers below reach the input thread only through these.
    InputThread = {ReleaseInputThread, AwaitNextLineUnprompted, PollPendingCommand};
    BuildLookupTables();
    ResetToStartPosition();  // keys are not drawn yet, so its keys are 0 until below
    FillPositionHashKeys();
    ReserveSearchTables();
    RecomputeHashKeys();
    if (launch_input_thread) LaunchInputThread();
}
