#include "search/iterate.h"

int SearchingSide = White;
int IterationDepth = 0;
int RootScore = 0;
MoveWord RootBestMove = NoMove;
int IterationBest = 0;
int PlayedFromBook = 0;
int MovesOutOfBook = 0;
std::int16_t RootPawnCount = 0;
std::int16_t RootPieceCount = 0;
std::int16_t RootMaterialBalance = 0;
double ElapsedSeconds = 0.0;

// Stand-in until the search is built: the engine does not move.
void Iterate() {}
