// The program's name, revision, version line and usage text.
// Owner: interface/program_info.cpp.
#pragma once

constexpr const char* ProgramName = "Tarvix Chess";
constexpr const char* RevisionText = "5.07.9b_QM";

extern const char* ProgramPath;  // the first command-line word, shown by the usage text

// "Chess" in xboard mode, otherwise the program name and revision.
void PrintVersion();
void PrintUsage();
