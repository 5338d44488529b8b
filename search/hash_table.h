// Transposition and pawn hash tables. Owner: search/hash_table.cpp.
#pragma once

extern int HashSize;  // entries per transposition array: a power of two, at least 1024

void AdjustHashSize(int requested);
void ReserveSearchTables();
void ReleaseSearchTables();
void ClearTranspositionTables();
void ClearPawnHashTables();
