#include "interface/ponder.h"

#include "interface/engine_flags.h"

// Stand-ins until pondering and polling are built: no pondering, and a line that arrives
// during a search stays pending for the command loop.
void PonderSearch() {}

void PollPendingCommand() {
    // A solve searches inside the handler of its own line, which is still pending and is
    // released by the command loop once the handler returns: nothing else can have arrived,
    // and releasing it here would release it twice and lose the next command.
    if (FlagIsSet(SolveRun)) return;
}
