// Shared by the PGN tests: reading text through the scanner, and what a loaded game holds.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "board/types.h"
#include "files/file_handle.h"


// An anonymous file holding text, read from its start.
FileHandle TextFile(const std::string& text);

// Makes text the PGN input (restarting the scanner); the file lives as long as the handle.
FileHandle StartReading(const std::string& text, int mode);

// The results of ScanPgnGame on text, each call after a fresh start position, up to and
// including the first that is not 0.
std::vector<int> ScanResults(const std::string& text, int mode);

// The moves of the game record, without their captured-piece bits.
std::vector<MoveWord> RecordedMoves();
// The comment text after each move of the game record, "-" for none.
std::vector<std::string> RecordedComments();

// The current game as WriteGameAsPgn writes it with result.
std::string SavedGame(const char* result);
