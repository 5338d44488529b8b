/*
 * Turns a requested entry count into a power-of-two table size and the mask that indexes it.
 */
#include "state/hash_size.h"

#include <cstdio>

#include "state/engine_flags.h"

int HashSize = 0;
int HashIndexMask = 0;
int PawnHashIndexMask = PawnHashEntries - 1;

namespace {

constexpr long long MaxHashRequest = 1073741823;  // 2^30 - 1
constexpr long long OversizedHashFallback = 107374183;

}  // namespace

void AdjustHashSize(long long requested) {
    if (requested < MinHashSize) requested = MinHashSize;
    if (requested > MaxHashRequest) {
        std::printf("Max hashsize exceeded\n");
        // Doubling then stops at 67108864 entries, well below the largest size a valid request can
        // get.
        requested = OversizedHashFallback;
    }
    // Rounds down: 3000 gives 2048, because 4096 would exceed it.
    long long size = MinHashSize;
    while (size * 2 <= requested) size *= 2;
    HashSize = static_cast<int>(size);
    HashIndexMask = HashSize - 1;
    if (!FlagIsSet(XboardMode)) std::printf("Adjusting HashSize to %d slots\n", HashSize);
    PawnHashIndexMask = PawnHashEntries - 1;
}
