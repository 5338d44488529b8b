#include "search/hash_table.h"

// Stand-in until the tables are built: sizing records the smallest size, nothing is
// allocated and there is nothing to clear.
int HashSize = 0;

void AdjustHashSize(int requested) { HashSize = requested < 1024 ? 1024 : HashSize; }
void ReserveSearchTables() {}
void ReleaseSearchTables() {}
void ClearTranspositionTables() {}
void ClearPawnHashTables() {}
