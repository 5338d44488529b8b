// Search limits and switches set by commands: depth, fixed time per move, thinking output
// and thinking on the opponent's time. Owner: interface/clock_commands.cpp. "post",
// "nopost", "easy" and "hard" also run from inside a search.
#pragma once

void HandleDepth();  // "depth" and "sd"
void HandleSt();
void HandlePost();
void HandleNopost();
void HandleEasy();
void HandleHard();
