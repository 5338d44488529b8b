// The version line and the usage text, which show the program's name and revision.
// Owner: interface/program_info.cpp.
#pragma once

#include "state/program_name.h"

extern const char* ProgramPath;  // the first command-line word, shown by the usage text

// "Chess" in xboard mode, otherwise the program name and revision.
void PrintVersion();
void PrintUsage();
