// Game-control commands. Owner: interface/game_commands.cpp.
#pragma once

#include <cstdint>

// The whole EngineFlags word as it was before "analyze"; "exit" puts it back.
extern std::uint32_t FlagsBeforeAnalyze;

void HandleQuit();
void HandleExit();  // leaves analysis mode, otherwise quits
