// The PGN writer: the current game as a tag section, its comments and its movetext.
// Owner: files/pgn_writer.cpp.
#pragma once

#include <cstdio>

// Appends the game to the file at path, ending its movetext with result (which may be
// empty); prints "Cannot write to file ..." when the file cannot be opened and
// "Could not write to ..." on standard error when the game did not reach it.
void AppendGameAsPgn(const char* path, const char* result);

// The same into a file created for this game: whatever already lies at path (a file, a
// named pipe, a link) is left alone and counts as a file that cannot be opened.
void SaveGameAsNewPgn(const char* path, const char* result);

// The same game, written to an open stream. Returns the errno of the first write that
// failed, 0 when none did (stdio may yet fail to flush what it holds).
int WriteGameAsPgn(std::FILE* out, const char* result);
