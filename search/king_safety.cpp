#include "search/king_safety.h"

// Stand-ins until the king terms are built.
int KingTermsScore(int) { return 0; }
int DevelopmentScore(int) { return 0; }
