// Commands that set up, load, save and solve positions, and load and save games. Owner: interface/position_commands.cpp.
#pragma once

void HandleEpd();       // "epd" TEXT: set up the position, draw it, show its id and best moves
void HandleEpdload();   // "epdload"/"load" FILE [N] or "next": read a position from a file
void HandleEpdsave();   // "epdsave"/"save" FILE: append the position to a file
void HandlePgnload();  // "pgnload" FILE: load the file's first game
void HandlePgnsave();  // "pgnsave" FILE: append the game to a file
void HandleSetboard();  // "setboard" FEN: set up the position silently
void HandleSolve();     // "solve"/"solveepd" FILE: search every position and score the answers
