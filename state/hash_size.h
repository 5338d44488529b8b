// The size of the search's hash tables: chosen by "-s", "hashsize" and "memory", given its
// smallest value by the first new game, and allocated by the search.
// Owner: state/hash_size.cpp.
#pragma once

constexpr int MinHashSize = 1024;
constexpr int PawnHashEntries = 512;

extern int HashSize;           // entries per transposition array: a power of two, >= 1024
extern int HashIndexMask;      // HashSize - 1
extern int PawnHashIndexMask;  // PawnHashEntries - 1

// Largest power of two not above the request, at least 1024; allocates nothing.
void AdjustHashSize(long long requested);
