// Rewriting a file the program keeps (book.dat, players.dat) so that a full disk or a killed
// process never costs the old one. Owner: files/replace_file.cpp.
#pragma once

#include <cstdio>
#include <functional>

// Writes the new contents through write into a fresh file beside path, puts it on the disk
// and renames it over path only when write succeeded and everything reached the disk. On
// failure the old file stands, the draft is removed and errno tells the failure.
bool ReplaceFile(const char* path, const std::function<bool(std::FILE*)>& write);
