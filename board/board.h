// The one position of the process and the bit helpers every layer uses.
// Owner: board/board.cpp. Written by the start-position set-up, PlayMove/TakeBackMove
// and the FEN/EPD reader; everything else only reads it.
#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

struct BoardState {
    std::array<std::array<SquareSet, 7>, 2> pieceSets;  // [colour][piece code]; code 0 unused
    std::array<SquareSet, 2> colourSets;                 // all men of each colour
    SquareSet occupied;                                  // all men
    SquareSet occupiedFileMajor;  // occupied, square s at bit 63 - FileMajorSquare[s]
    SquareSet occupiedDiagA1H8;   // occupied, square s at bit 63 - DiagA1H8Square[s]
    SquareSet occupiedDiagA8H1;   // occupied, square s at bit 63 - DiagA8H1Square[s]
    std::int16_t epSquare;        // square skipped by the last double step; -1 when none
    std::uint16_t castleRights;   // WhiteKingSideCastle | ... | BlackQueenSideCastle
    std::int16_t sideToMove;      // White or Black
    std::array<std::int16_t, 2> material;       // centipawns incl. pawns, king excluded
    std::array<std::int16_t, 2> pieceMaterial;  // the same without pawns
    std::array<std::int16_t, 2> hasCastled;     // 1 once that colour castled in the game
    std::array<std::int16_t, 2> kingSquare;
};

extern BoardState Board;
extern std::array<int, 64> PieceOnSquare;       // piece code per square, 0 empty
extern std::array<int, 64> MoveCountOnSquare;  // moves made by the man on the square

// The squares whose man has moved at least once and at least twice (MoveCountOnSquare above
// 0 and above 1), kept in step with it so that the development terms count sets, not men.
struct MovedMenSets {
    SquareSet once;
    SquareSet twice;
};
extern MovedMenSets MovedMen;

// Positions of each square in the three re-ordered occupancy copies.
extern const std::array<int, 64> FileMajorSquare;
extern const std::array<int, 64> DiagA1H8Square;
extern const std::array<int, 64> DiagA8H1Square;

// Lowest-numbered square of a non-empty set (its most significant bit); 48 for the empty set.
inline int FirstSquareOf(SquareSet set) { return set ? __builtin_clzll(set) : 48; }
inline int PopCount64(SquareSet set) { return __builtin_popcountll(set); }

// Every write of MoveCountOnSquare goes through here or the two below: the counts of two
// squares, or of one square named twice with one count, and the moved-men sets with them.
inline void SetMoveCounts(int first, int firstCount, int second, int secondCount) {
    MoveCountOnSquare[first] = firstCount;
    MoveCountOnSquare[second] = secondCount;
    const SquareSet a = SquareSet{1} << (63 - first), b = SquareSet{1} << (63 - second);
    MovedMen.once =
        (MovedMen.once & ~(a | b)) | (firstCount > 0 ? a : 0) | (secondCount > 0 ? b : 0);
    MovedMen.twice =
        (MovedMen.twice & ~(a | b)) | (firstCount > 1 ? a : 0) | (secondCount > 1 ? b : 0);
}

// A man steps from `from` to `to`, taking its count up by one; `from` is left with 0. The
// man has moved once now, and twice if it had moved before: its bit shifts across.
inline void StepMoveCount(int from, int to) {
    MoveCountOnSquare[to] = MoveCountOnSquare[from] + 1;
    MoveCountOnSquare[from] = 0;
    const SquareSet a = SquareSet{1} << (63 - from), b = SquareSet{1} << (63 - to);
    const SquareSet had_moved = (MovedMen.once & a) ? b : 0;
    MovedMen.twice = (MovedMen.twice & ~(a | b)) | had_moved;
    MovedMen.once = (MovedMen.once & ~a) | b;
}

// Two counts put back as they were before a move, with the sets as saved then.
inline void RestoreMoveCounts(int first, int firstCount, int second, int secondCount,
                              const MovedMenSets& saved) {
    MoveCountOnSquare[first] = firstCount;
    MoveCountOnSquare[second] = secondCount;
    MovedMen = saved;
}

void UpdateOccupancy();        // colour sets and occupied from the piece sets
void RebuildSquareContents();  // PieceOnSquare from the piece sets
void MarkDisplacedPieces();    // MoveCountOnSquare: 1 where the code differs from StartLayout

// The bit of each square in occupied and the three re-ordered occupancy copies, in the
// order they have in BoardState, so that a man's step changes all four sets at once.
struct alignas(32) RotatedBits {
    SquareSet rank;  // as occupied
    SquareSet fileMajor;
    SquareSet diagA1H8;
    SquareSet diagA8H1;
};
extern const std::array<RotatedBits, 64> RotatedSquareBits;

// occupied and the three re-ordered occupancy copies, kept in step square by square.
inline void AddToOccupancyCopies(int square) {
    const RotatedBits& bits = RotatedSquareBits[square];
    Board.occupied |= bits.rank;
    Board.occupiedFileMajor |= bits.fileMajor;
    Board.occupiedDiagA1H8 |= bits.diagA1H8;
    Board.occupiedDiagA8H1 |= bits.diagA8H1;
}
inline void RemoveFromOccupancyCopies(int square) {
    const RotatedBits& bits = RotatedSquareBits[square];
    Board.occupied &= ~bits.rank;
    Board.occupiedFileMajor &= ~bits.fileMajor;
    Board.occupiedDiagA1H8 &= ~bits.diagA1H8;
    Board.occupiedDiagA8H1 &= ~bits.diagA8H1;
}
// occupied and the three copies from PieceOnSquare.
void RebuildOccupancyCopies();

// An occupancy in the four orders that the attack lookups read: the board's own, or the
// board with some men lifted off, through which an attack then sees.
struct Occupancy {
    SquareSet byRank;  // as occupied
    SquareSet byFile;  // as occupiedFileMajor
    SquareSet byDiagA1H8;
    SquareSet byDiagA8H1;
};
inline Occupancy BoardOccupancy() {
    return {Board.occupied, Board.occupiedFileMajor, Board.occupiedDiagA1H8,
            Board.occupiedDiagA8H1};
}
Occupancy OccupancyWithout(SquareSet men);
