// Game-control commands. Owner: interface/game_commands.cpp.
#pragma once

#include <cstdint>

// The whole EngineFlags word as it was before "analyze"; "exit" puts it back.
extern std::uint32_t FlagsBeforeAnalyze;

void HandleNew();    // a new game from the start position
void HandleGo();     // the engine takes the side to move and moves now
void HandleForce();  // "force" and "manual": moves are only recorded
void HandleWhite();  // White to move, the engine plays Black
void HandleBlack();  // Black to move, the engine plays White
void HandleSwitch(); // the other side to move
void HandleUndo();   // takes back one half-move and gives the mover its time back
void HandleRemove(); // takes back a move of each side
void HandleHint();
void HandleAnalyze();
void HandleActivate();  // lets a finished game go on
void HandleQuit();
void HandleExit();  // leaves analysis mode, otherwise quits
