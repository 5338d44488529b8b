// Transposition and pawn hash tables. Owner: search/hash_table.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "board/keys.h"
#include "board/types.h"
#include "state/hash_size.h"

// One stored search result. An all-zero entry is empty; two neighbouring entries form a
// bucket whose first slot keeps the deeper search and whose second takes any store.
struct TranspositionEntry {
    std::uint64_t key;   // full PositionKey of the stored position
    MoveWord move;       // best move as the caller passed it; may carry captured-piece bits
    std::int32_t score;  // mate scores counted from the stored node, not from the root
    std::uint8_t bound;  // BoundExact, BoundLower, BoundUpper, BoundQuiescence; 0 empty
    std::uint8_t depth;  // remaining depth of the stored search; 0 from the quiescence search
};
static_assert(sizeof(TranspositionEntry) == 24);

// Bounds of a stored score, which are also the results of a probe, with two of their own.
constexpr int ProbeMiss = 0;
constexpr int BoundExact = 1;
constexpr int BoundLower = 2;
constexpr int BoundUpper = 3;
constexpr int ProbeTooShallow = 4;  // found, but searched too shallow: only the move helps
constexpr int BoundQuiescence = 5;  // stored by the quiescence search: the score is not used

// The pawn-structure terms of one colour for one pawn structure and game phase.
struct PawnHashEntry {
    std::uint32_t keyHigh;  // upper 32 bits of PawnKey
    SquareSet passedPawns;  // PassedPawns of the colour evaluated
    SquareSet weakPawns;    // WeakPawns of the colour evaluated
    std::int32_t score;     // the hashed part of that colour's pawn score
    std::int32_t phase;     // Phase when written: another phase is a miss
};
static_assert(sizeof(PawnHashEntry) == 32);

// One array per side to move (transposition) and per colour evaluated (pawns).
extern std::array<TranspositionEntry*, 2> TranspositionTable;
extern std::array<PawnHashEntry*, 2> PawnHashTable;

// Statistics of one search, zeroed by Iterate; 64-bit like the search counters.
extern std::int64_t HashProbeCount;
extern std::int64_t HashHitCount;
extern std::int64_t HashStoreCount;
extern std::int64_t HashCollisionCount;
extern std::int64_t PawnHashProbeCount;
extern std::int64_t PawnHashHitCount;

// (Re)allocates all four arrays, halving the transposition size while memory is short;
// ends the process when even the smallest size cannot be had.
void ReserveSearchTables();
void ReleaseSearchTables();
void ClearTranspositionTables();
void ClearPawnHashTables();

void StoreTranspositionEntry(int side, int depth, int ply, int alpha, int beta, int score,
                             MoveWord move);
// Returns ProbeMiss or the entry's result code; on a hit move is the stored move and score
// the stored score counted from this node (meaningful for the bound results only).
int ProbeTranspositionEntry(int side, int depthNeeded, int ply, MoveWord& move, int& score);

// The two entries of the current PositionKey's bucket in the array of side. Inline: every
// node fetches its bucket ahead of the probe.
inline TranspositionEntry* TranspositionBucket(int side) {
    return TranspositionTable[side] + (PositionKey & HashIndexMask & ~1ULL);
}
// Mate scores are kept relative to the node that stores them.
int ScoreForTable(int score, int ply);
int ScoreFromTable(int storedScore, int ply);
