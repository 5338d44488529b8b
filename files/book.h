// The opening book as the search sees it. Owner: files/book.cpp.
#pragma once

enum BookStatus { BookDone, BookNotFound, BookNoCandidate, BookAllocFailed };

extern int BookPolicy;     // 0 off .. 4; 4 at start-up
extern int BookPickCount;  // candidates the policy chooses among; 3 at start-up

// listing is 1 for the "bk" listing, 0 when the search asks for a move to play.
BookStatus ConsultOpeningBook(int listing);
