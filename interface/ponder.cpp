#include "interface/ponder.h"

// Stand-ins until pondering and polling are built: no pondering, and a line that arrives
// during a search stays pending for the command loop.
void PonderSearch() {}
void PollPendingCommand() {}
