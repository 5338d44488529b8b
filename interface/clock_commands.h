// Time controls, search limits, table sizes and search switches set by commands.
// Owner: interface/clock_commands.cpp. "post", "nopost", "easy" and "hard" also run from
// inside a search.
#pragma once

void HandleLevel();  // "level MOVES MINUTES[:SECONDS] INCREMENT"
void HandleTime();   // the engine's clock, in centiseconds
void HandleOtim();   // the opponent's clock, in centiseconds
void HandleSt();     // a fixed time per move
void HandleDepth();  // "depth" and "sd"
void HandleNps();    // a node rate that stands in for the clock
void HandleHash();
void HandleNull();
void HandleHashsize();
void HandleMemory();  // table size in megabytes
void HandlePost();
void HandleNopost();
void HandleEasy();
void HandleHard();
