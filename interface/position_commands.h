// Commands that set up, load, save and solve positions. Owner: interface/position_commands.cpp.
#pragma once

void HandleEpd();       // "epd" TEXT: set up the position, draw it, show its id and best moves
void HandleEpdload();   // "epdload"/"load" FILE [N] or "next": read a position from a file
void HandleEpdsave();   // "epdsave"/"save" FILE: append the position to a file
void HandleSetboard();  // "setboard" FEN: set up the position silently
void HandleSolve();     // "solve"/"solveepd" FILE: search every position and score the answers
