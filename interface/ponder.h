// Thinking on the opponent's time, and looking at commands that arrive during a search.
// Owner: interface/ponder.cpp.
#pragma once

void PonderSearch();
void PollPendingCommand();
