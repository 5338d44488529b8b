// Geometry of the board, computed once at start-up and only read afterwards.
// Owner: board/tables.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/types.h"

extern std::array<std::uint8_t, 65536> LeadingBitTable;  // 15 - floor(log2 v); 0 for 0
extern std::array<std::uint8_t, 65536> PopCountTable;
extern std::array<SquareSet, 64> SquareBit;
extern std::array<SquareSet, 64> SquareClear;
extern std::array<std::array<SquareSet, 64>, 8> EmptyBoardAttacks;  // [row][square]
extern std::array<std::array<SquareSet, 8>, 64> DirectionRays;      // [square][direction]
extern std::array<std::array<std::int16_t, 64>, 64> LineDirection;  // -1: no common line
extern std::array<std::array<SquareSet, 64>, 64> PathTable;  // after first, up to second
extern std::array<SquareSet, 8> RankMask;
extern std::array<SquareSet, 8> FileMask;
extern std::array<std::array<SquareSet, 64>, 2> PassedPawnZone;
extern std::array<SquareSet, 8> NeighbourFiles;
extern std::array<std::array<SquareSet, 64>, 2> PawnRaceZone;
extern std::array<SquareSet, 12> CornerPatternMask;
extern std::array<std::array<std::int16_t, 64>, 64> KingStepDistance;
extern std::array<std::array<std::int16_t, 64>, 64> FileRankDistance;
extern std::array<std::array<SquareSet, 8>, 64> DistanceZone;
extern std::array<std::array<SquareSet, 256>, 64> RankAttacks;
extern std::array<std::array<SquareSet, 256>, 64> FileAttacks;
extern std::array<std::array<SquareSet, 256>, 64> DiagA1H8Attacks;
extern std::array<std::array<SquareSet, 256>, 64> DiagA8H1Attacks;

extern const std::array<std::int16_t, 64> RankLookupShift;
extern const std::array<std::int16_t, 64> FileLookupShift;
extern const std::array<std::int16_t, 64> DiagA1H8LookupShift;
extern const std::array<int, 64> DiagA1H8LookupMask;
extern const std::array<std::int16_t, 64> DiagA8H1LookupShift;
extern const std::array<int, 64> DiagA8H1LookupMask;

constexpr std::array<int, 2> PawnAttackRow = {1, 7};  // EmptyBoardAttacks row of pawn captures

// Directions of DirectionRays and LineDirection, by their steps in square numbers:
// 0..3 the diagonals -9, -7, +7, +9; 4..7 the files and ranks -8, -1, +1, +8.

// The builders, in the order start-up calls them.
void BuildLeadingBitTable();
void BuildSquareBitMasks();
void BuildEmptyBoardAttackMasks();
void BuildRayAndDirectionTables();
void BuildPathTable();
void BuildRankFileMasks();
void BuildPassedPawnMasks();
void BuildNeighbourFileMasks();
void BuildPawnRaceMasks();
void BuildPopCountTable();
void BuildRotatedAttackTables();
void BuildCornerPatternMasks();
void BuildDistanceTables();
// All of them, in that order.
void BuildLookupTables();

// Sliding attacks through the rotated tables, on an occupancy or on the current Board.
inline SquareSet BishopAttacksOn(int square, const Occupancy& occupancy) {
    const int a1h8 =
        (occupancy.byDiagA1H8 >> DiagA1H8LookupShift[square]) & DiagA1H8LookupMask[square];
    const int a8h1 =
        (occupancy.byDiagA8H1 >> DiagA8H1LookupShift[square]) & DiagA8H1LookupMask[square];
    return DiagA1H8Attacks[square][a1h8] | DiagA8H1Attacks[square][a8h1];
}
inline SquareSet RookAttacksOn(int square, const Occupancy& occupancy) {
    const int rank = (occupancy.byRank >> RankLookupShift[square]) & 0xFF;
    const int file = (occupancy.byFile >> FileLookupShift[square]) & 0xFF;
    return RankAttacks[square][rank] | FileAttacks[square][file];
}
inline SquareSet BishopAttacks(int square) { return BishopAttacksOn(square, BoardOccupancy()); }
inline SquareSet RookAttacks(int square) { return RookAttacksOn(square, BoardOccupancy()); }
inline SquareSet QueenAttacks(int square) { return BishopAttacks(square) | RookAttacks(square); }
