// "solve"/"solveepd": searches every position of an EPD test suite and scores the answers.
// Owner: interface/solve_command.cpp.
#pragma once

void SolveEpdFile(const char* path);
