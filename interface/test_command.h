// "test": the generators and the evaluator run over the positions of EPD test files,
// listing their results or timing them. Owner: interface/test_command.cpp.
#pragma once

#include "search/thinking.h"

void HandleTest();

// Fills stamp with the search clock's reading; nothing when stamp is null. Returns 0.
int ReadWallClock(ClockStamp* stamp, void* unused);
