/*
 * Keeps search results in one transposition array per side to move, and allocates, clears and
 * frees these arrays along with the pawn arrays. ReserveSearchTables must run before the first
 * store or probe, since both index the arrays directly. Both find their two-entry bucket through
 * the current PositionKey, so the board must stand at the node concerned when either is called.
 * Mate scores are shifted by the ply on the way in and shifted back on the way out.
 */
#include "search/hash_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/keys.h"
#include "board/start_position.h"
#include "search/search_state.h"
#include "state/engine_flags.h"

std::array<TranspositionEntry*, 2> TranspositionTable = {nullptr, nullptr};
std::array<PawnHashEntry*, 2> PawnHashTable = {nullptr, nullptr};

std::int64_t HashProbeCount = 0;
std::int64_t HashHitCount = 0;
std::int64_t HashStoreCount = 0;
std::int64_t HashCollisionCount = 0;
std::int64_t PawnHashProbeCount = 0;
std::int64_t PawnHashHitCount = 0;

namespace {

constexpr std::size_t PawnArrayBytes = PawnHashEntries * sizeof(PawnHashEntry);

// Worked out on each call, because ReserveSearchTables may change HashSize.
std::size_t TranspositionArrayBytes() {
    return static_cast<std::size_t>(HashSize) * sizeof(TranspositionEntry);
}

void ClearBothHashTables() {
    ClearTranspositionTables();
    ClearPawnHashTables();
}

void FreeTranspositionArrays() {
    for (auto& array : TranspositionTable) {
        std::free(array);
        // The null lets a repeated release or a later clear pass over the array.
        array = nullptr;
    }
}

}  // namespace

void ReserveSearchTables() {
    for (;;) {
        // Both arrays go before each attempt, so one that was obtained alone does not take up the
        // memory the smaller pair needs.
        FreeTranspositionArrays();
        // Zeroed at allocation, so a search never meets stale or uninitialised entries.
        TranspositionTable[White] =
            static_cast<TranspositionEntry*>(std::calloc(HashSize, sizeof(TranspositionEntry)));
        TranspositionTable[Black] =
            static_cast<TranspositionEntry*>(std::calloc(HashSize, sizeof(TranspositionEntry)));
        if (TranspositionTable[White] && TranspositionTable[Black]) break;
        std::printf("Not enough memory for transposition table, trying again.\n");
        if (HashSize == MinHashSize) {
            std::fprintf(stderr, "Memory exhausted, goodbye, my friend.\n");
            std::exit(1);
        }
        AdjustHashSize(HashSize / 2);
    }
    if (!FlagIsSet(XboardMode)) {
        const long long entries = HashSize;
        // Entries counts one array, Size both: 1048576 entries print as 1024K and, at 24 bytes
        // each, 49152K.
        std::printf("Transposition table:  Entries=%lldK Size=%lldK\n", entries / 1024,
                    entries * 2 * static_cast<long long>(sizeof(TranspositionEntry)) / 1024);
    }
    // The pawn arrays never change size, so existing ones keep their place and contents.
    for (auto& array : PawnHashTable) {
        if (!array)
            array =
                static_cast<PawnHashEntry*>(std::calloc(PawnHashEntries, sizeof(PawnHashEntry)));
        if (!array) {
            std::printf("Not enough memory for pawn table, goodbye.\n");
            std::exit(1);
        }
    }
    if (!FlagIsSet(XboardMode))
        std::printf("Pawn hash table: Entries=%dK Size=%dK\n", PawnHashEntries / 1024,
                    static_cast<int>(2 * PawnArrayBytes / 1024));
    ClearSearchTables = ClearBothHashTables;  // every new game record empties them now
}

void ReleaseSearchTables() {
    FreeTranspositionArrays();
    for (auto& array : PawnHashTable) {
        std::free(array);
        array = nullptr;
    }
}

void ClearTranspositionTables() {
    for (auto* array : TranspositionTable)
        if (array) std::memset(array, 0, TranspositionArrayBytes());
}

void ClearPawnHashTables() {
    for (auto* array : PawnHashTable)
        if (array) std::memset(array, 0, PawnArrayBytes);
}

// A score of MateThreshold + 10 at ply 4 is stored as MateThreshold + 14; read back at ply 6 it
// becomes MateThreshold + 8.
int ScoreForTable(int score, int ply) {
    if (score > MateThreshold) return score + ply;
    if (score < -MateThreshold) return score - ply;
    return score;
}

int ScoreFromTable(int storedScore, int ply) {
    if (storedScore > MateThreshold) return storedScore - ply;
    if (storedScore < -MateThreshold) return storedScore + ply;
    return storedScore;
}

void StoreTranspositionEntry(int side, int depth, int ply, int alpha, int beta, int score,
                             MoveWord move) {
    // Depth and ply are cut to eight bits, so callers must keep them within 0 to 255.
    const auto storedDepth = static_cast<std::uint8_t>(depth);
    const auto storedPly = static_cast<std::uint8_t>(ply);
    TranspositionEntry* bucket = TranspositionBucket(side);
    TranspositionEntry* target;
    // Equal depth also takes the first slot. With depths 6 and 3 stored, a new 6 pushes the old 6
    // into the second slot, while a new 4 overwrites the 3.
    if (storedDepth >= bucket[0].depth) {
        // The deeper slot is taken over; its old result survives in the second slot.
        if (bucket[0].bound != 0) {
            ++HashCollisionCount;
            bucket[1] = bucket[0];
        }
        target = &bucket[0];
    } else {
        if (bucket[1].bound != 0) ++HashCollisionCount;
        target = &bucket[1];
    }
    ++HashStoreCount;
    target->move = move;
    target->key = PositionKey;
    target->depth = storedDepth;
    // Depth 0 is marked before the score is looked at. Otherwise, with a window of 20 to 50, a
    // score of 50 is a lower bound, 35 exact and 20 an upper bound.
    if (storedDepth == 0)
        target->bound = BoundQuiescence;
    else if (score >= beta)
        target->bound = BoundLower;
    else if (score > alpha)
        target->bound = BoundExact;
    else
        target->bound = BoundUpper;
    target->score = ScoreForTable(score, storedPly);
}

int ProbeTranspositionEntry(int side, int depthNeeded, int ply, MoveWord& move, int& score) {
    ++HashProbeCount;
    TranspositionEntry* bucket = TranspositionBucket(side);
    const TranspositionEntry* entry = bucket[0].key == PositionKey   ? &bucket[0]
                                      : bucket[1].key == PositionKey ? &bucket[1]
                                                                     : nullptr;
    if (!entry) return ProbeMiss;
    ++HashHitCount;
    // Handed out before the depth is judged, since even a shallow entry's move helps ordering.
    move = entry->move;
    if (entry->depth == 0) return BoundQuiescence;
    // A mate score is accepted at any stored depth; an ordinary score from depth 4 does not serve
    // a request for depth 6.
    if (entry->depth >= depthNeeded || IsMateScore(entry->score)) {
        score = ScoreFromTable(entry->score, ply);
        return entry->bound;
    }
    return ProbeTooShallow;
}
