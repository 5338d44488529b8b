// Thinking on the opponent's time, and looking at commands that arrive during a search.
// Owner: interface/ponder.cpp.
#pragma once

// Searches the position on the opponent's time (or analyses it) until a line arrives or
// the search ends by itself; every EngineFlags bit comes back as it was.
void PonderSearch();
// During the engine's own search in xboard mode: acts on the waiting line, leaves it
// waiting for the command loop, or drops it.
void PollPendingCommand();
