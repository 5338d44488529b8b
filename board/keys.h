// Zobrist keys of positions and pawn structures. The generator and its seed are fixed so
// that every run draws the same keys and "book.dat" stays readable. Owner: board/keys.cpp.
#pragma once

#include <array>
#include <cstdint>

extern std::uint64_t PositionKey;
extern std::uint64_t PawnKey;
extern std::array<std::array<std::array<std::uint64_t, 64>, 7>, 2> PieceSquareKey;
extern std::array<std::uint64_t, 64> EnPassantKey;
extern std::array<std::uint64_t, 4> CastleKey;  // by right: WK, WQ, BK, BQ
extern std::uint64_t SideKey;                   // included while Black is to move
extern const std::array<std::uint32_t, 55> RandomSeedTable;  // the generator's first state

std::uint64_t DrawRandom64();
void FillPositionHashKeys();
void RecomputeHashKeys();

// CastleRightsKey[rights]: the exclusive-or of CastleKey over the rights set in the index.
extern std::array<std::uint64_t, 16> CastleRightsKey;

// Both keys of the current Board computed from scratch, without storing them.
void ComputeHashKeys(std::uint64_t& position_key, std::uint64_t& pawn_key);
