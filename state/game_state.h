// Game-control state shared with the search and evaluation.
// Owner: interface/game_commands.cpp.
#pragma once

extern int ComputerSide;  // the colour the engine plays; Black after every new game

// The common tail of every command that sets up a position: empties the game record,
// clears GameEnded and both hash tables.
void ResetGameState();
// ResetGameState without the hash tables, for work that never searches between games.
void ResetGameRecord();
