#include "search/iterate.h"

int MovesOutOfBook = 0;

// Stand-in until the search is built: the engine does not move.
void Iterate() {}
