#include "search/piece_terms.h"

// Stand-ins until the piece terms are built.
int KnightTermsScore(int) { return 0; }
int BishopTermsScore(int) { return 0; }
int RookTermsScore(int) { return 0; }
int QueenTermsScore(int) { return 0; }
int MobilityTemplate(SquareSet, int, int) { return 0; }
