#include "files/book.h"

int BookPolicy = 4;
int BookPickCount = 3;

// No book file is read yet, so there is never a book move.
BookStatus ConsultOpeningBook(int) { return BookNotFound; }

// No book is compiled yet: every position is left out.
BookStatus BookTallyPosition(int, int) { return BookDone; }
