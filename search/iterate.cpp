#include "search/iterate.h"

int MovesOutOfBook = 0;
int SearchingSide = 0;
std::int16_t RootPawnCount = 0;
std::int16_t RootPieceCount = 0;

// Stand-in until the search is built: the engine does not move.
void Iterate() {}
