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

// Sliding attacks along one line by the men on its inner squares (an end square ends an
// attack whether or not a man stands there), so that six bits index every line and the
// four tables take 128 KB. The index is the six bits of the line's occupancy copy from the
// square's shift on: its lowest bits are the inner squares, and the bits beyond a shorter
// line's inner squares are not looked at (every value of them holds the same attacks).
constexpr int LineIndexCount = 64;
extern std::array<std::array<SquareSet, LineIndexCount>, 64> RankAttacks;
extern std::array<std::array<SquareSet, LineIndexCount>, 64> FileAttacks;
extern std::array<std::array<SquareSet, LineIndexCount>, 64> DiagA1H8Attacks;
extern std::array<std::array<SquareSet, LineIndexCount>, 64> DiagA8H1Attacks;

// The four shifts of a square, in one word.
struct LineShifts {
    std::uint8_t rank;  // of occupied
    std::uint8_t file;  // of occupiedFileMajor
    std::uint8_t diagA1H8;
    std::uint8_t diagA8H1;
};
extern const std::array<LineShifts, 64> LineLookupShift;
inline int LineIndex(SquareSet occupancy, int shift) {
    return static_cast<int>(occupancy >> shift) & (LineIndexCount - 1);
}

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
    const LineShifts shift = LineLookupShift[square];
    return DiagA1H8Attacks[square][LineIndex(occupancy.byDiagA1H8, shift.diagA1H8)] |
           DiagA8H1Attacks[square][LineIndex(occupancy.byDiagA8H1, shift.diagA8H1)];
}
inline SquareSet RookAttacksOn(int square, const Occupancy& occupancy) {
    const LineShifts shift = LineLookupShift[square];
    return RankAttacks[square][LineIndex(occupancy.byRank, shift.rank)] |
           FileAttacks[square][LineIndex(occupancy.byFile, shift.file)];
}
inline SquareSet BishopAttacks(int square) { return BishopAttacksOn(square, BoardOccupancy()); }
inline SquareSet RookAttacks(int square) { return RookAttacksOn(square, BoardOccupancy()); }
inline SquareSet QueenAttacks(int square) { return BishopAttacks(square) | RookAttacks(square); }
