#include "search/special_endings.h"

// Stand-ins until the special endings are built.
int BareKingScore(int, int) { return 0; }
int BishopKnightMateScore(int, int) { return 0; }
int KingPawnKingScore(int) { return 0; }
