// Game-control commands. Owner: interface/game_commands.cpp.
#pragma once

#include <cstdint>

// The whole EngineFlags word as it was before "analyze"; "exit" puts it back.
extern std::uint32_t FlagsBeforeAnalyze;

void HandleNew();    // a new game from the start position
void HandleGo();     // the engine takes the side to move and moves now
void HandleForce();  // "force" and "manual": moves are only recorded
void HandleQuit();
void HandleExit();  // leaves analysis mode, otherwise quits
