// The PGN writer: the current game as a tag section, its comments and its movetext.
// Owner: files/pgn_writer.cpp.
#pragma once

#include <cstdio>

// Appends the game to the file at path, ending its movetext with result (which may be
// empty); prints "Cannot write to file ..." when the file cannot be opened.
void AppendGameAsPgn(const char* path, const char* result);

// The same game, written to an open stream.
void WriteGameAsPgn(std::FILE* out, const char* result);
