// The book commands. Owner: interface/book_commands.cpp.
#pragma once

void HandleBook();  // "book" WORD [FILE]: compile from a PGN file, or choose how to play
void HandleBk();    // "bk": lists the book moves of the position
