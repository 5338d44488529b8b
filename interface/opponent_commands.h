// The opponent, the game's log and its result. Owner: interface/opponent_commands.cpp.
#pragma once

void HandleName();    // "name" NAME: stores the name, opens the game's log file
void HandleResult();  // "result" TEXT: closes the log, saves the game and the outcome
void HandleRating();  // "rating" MINE THEIRS
void HandleList();    // "list" [KEY]: the results against every opponent
