// The program's name and revision: the version line, the feature list and the headers of
// the PGN files it writes show them.
#pragma once

constexpr const char* ProgramName = "Tarvix Chess";
constexpr const char* RevisionText = "5.07.9b_QM";
