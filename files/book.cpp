#include "files/book.h"

int BookPolicy = 4;
int BookPickCount = 3;

// No book file is read yet, so there is never a book move.
BookStatus ConsultOpeningBook(int) { return BookNotFound; }
