// The opening book as the search, the commands and the PGN reader see it: choosing a book
// move, and compiling the book from PGN games. Owners: files/book_choice.cpp (choice),
// files/book_builder.cpp (compilation); the file and the table are files/book_table.h.
#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

// The result of every book routine.
enum BookStatus {
    BookDone,         // success
    BookBadMagic,     // "book.dat" does not begin with the book magic
    BookPlyTooLate,   // the position lies beyond the booked plies
    BookIoFailed,     // a file cannot be opened, written or closed
    BookTableFull,    // a new position was refused: the table is over 95% full
    BookNotFound,     // no readable book file
    BookNoCandidate,  // no book move for the position, or no usable weight
    BookAllocFailed,  // the book table cannot be allocated
};

// How the book is used: set by "book". BookPickCount: among how many of the best-weighted
// moves "book on" draws; 2 after "rating".
enum BookPolicies { BookOff, BookRandom, BookBest, BookWorst, BookPrefer };
extern int BookPolicy;     // BookPrefer at start-up
extern int BookPickCount;  // 3 at start-up

// A legal move of the position whose resulting position is in the book.
struct BookCandidate {
    MoveWord move;
    std::int32_t weight;  // how much the games favour it; 0 never gets played by "book on"
    int wins, losses, draws;
};

constexpr int MaxBookCandidates = 100;

struct BookCandidateList {
    std::array<BookCandidate, MaxBookCandidates> entries;
    int count = 0;
};

// Loads the book for play on first use: BookDone when a book is in memory. quiet keeps
// " No book found." back.
BookStatus LoadBookForPlay(bool quiet);
// The book moves of the position on the board, in the order of the legal-move list (which
// it rebuilds as the root list); the book must be loaded.
void FindBookCandidates(BookCandidateList& list);

// listing is 1 for the "bk" listing, 0 when the search asks for a move to play. BookDone
// puts the chosen move in chosen; the "off" policy chooses nothing and leaves it as it was.
BookStatus ChooseBookMove(int listing, MoveWord& chosen);

// "book add": compiles the games of a PGN file into "book.dat".
void CompileBookFromPgn(const char* path);

// Compiling: positions added to the table and positions it held already, this compilation.
extern int BookNewPositions;
extern int BookDuplicatePositions;

// Loads "book.dat" (or creates an empty one) into a table of the building size.
BookStatus OpenBookForBuilding();
// Adds the position on the board to the book being compiled and counts the game's
// result (a ResultCode) for mover, the colour that made the move into it.
BookStatus BookTallyPosition(int result, int mover);
