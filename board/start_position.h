// The initial position and the state a new game starts from. Owner: board/start_position.cpp.
#pragma once

void ResetToStartPosition();

// The common tail of every command that sets up a position: empties the game record,
// clears GameEnded and both hash tables.
void ResetGameState();
// ResetGameState without the hash tables, for work that never searches between games.
void ResetGameRecord();

// Empties both hash tables of the search, which lies above the board: the search installs
// it when it reserves the tables. Before that there are none to empty, and it does nothing.
extern void (*ClearSearchTables)();
