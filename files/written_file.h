// Files the program writes for the user (games, positions, the log): created only where
// nothing lies yet when they must be new, and never taken as written when they were not.
// Owner: files/written_file.cpp.
#pragma once

#include <cstdio>

// Creates path for writing; fails with EEXIST when anything already lies there (a file, a
// named pipe, a link, dangling or not), so that nothing planted beforehand is ever written
// through. nullptr with errno set on failure.
std::FILE* CreateNewFile(const char* path);

// Flushes and closes stream; when something written did not reach the file, prints
// "Could not write to %s: %s\n" with path and the system's error text on standard error.
// error is the errno of a write that already failed (0 when none did): stdio drops what it
// could not write, so a later flush may succeed and tell nothing.
void CloseWrittenFile(std::FILE* stream, const char* path, int error = 0);
