// The opening book as the search and the PGN reader see it. Owner: files/book.cpp.
#pragma once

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

extern int BookPolicy;     // 0 off .. 4; 4 at start-up
extern int BookPickCount;  // candidates the policy chooses among; 3 at start-up

// listing is 1 for the "bk" listing, 0 when the search asks for a move to play.
BookStatus ConsultOpeningBook(int listing);

// Adds the position on the board to the book being compiled and counts the game's
// result (a ResultCode) for mover, the colour that made the move into it.
BookStatus BookTallyPosition(int result, int mover);
