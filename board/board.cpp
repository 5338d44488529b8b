/*
 * Holds the position and rebuilds the views derived from its piece sets. When those sets change
 * wholesale, UpdateOccupancy and RebuildSquareContents read them directly, while
 * MarkDisplacedPieces and RebuildOccupancyCopies read PieceOnSquare and so must run after
 * RebuildSquareContents. The constant tables renumber the squares by file and by diagonal, so that
 * the squares of one line get neighbouring bits.
 */
#include "board/board.h"

#include "board/tables.h"

BoardState Board;
std::array<int, 64> PieceOnSquare;
std::array<int, 64> MoveCountOnSquare;
MovedMenSets MovedMen = {0, 0};

namespace {

constexpr std::array<int, 64> MakeFileMajorSquare() {
    std::array<int, 64> map{};
    // Files run from h down to a, with ranks rising inside each: h1 maps to 0, h8 to 7, a1 to 56.
    for (int s = 0; s < 64; ++s) map[s] = 8 * (7 - FileOf(s)) + RankOf(s);
    return map;
}

// Squares numbered diagonal by diagonal. a1-h8 diagonals come in order of file - rank from 7
// down to -7, squares by rising rank; a8-h1 diagonals in order of file + rank from 0 up to
// 14, squares by rising file.
constexpr std::array<int, 64> NumberByDiagonal(bool a1h8) {
    std::array<int, 64> map{};
    int next = 0;
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        for (int step = 0; step < 8; ++step) {
            // Steps that leave the board fail the test below without using up a number, so the
            // numbering has no gaps. It starts h1, g1, h2 for a1-h8 diagonals and a1, a2, b1 for
            // the others.
            const int file = a1h8 ? step + 7 - diagonal : step;
            const int rank = a1h8 ? step : diagonal - step;
            if (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
                map[MakeSquare(file, rank)] = next++;
            }
        }
    }
    return map;
}

}  // namespace

const std::array<int, 64> FileMajorSquare = MakeFileMajorSquare();
const std::array<int, 64> DiagA1H8Square = NumberByDiagonal(true);
const std::array<int, 64> DiagA8H1Square = NumberByDiagonal(false);

const std::array<RotatedBits, 64> RotatedSquareBits = [] {
    constexpr std::array<int, 64> fileMajor = MakeFileMajorSquare();
    constexpr std::array<int, 64> diagA1H8 = NumberByDiagonal(true);
    constexpr std::array<int, 64> diagA8H1 = NumberByDiagonal(false);
    std::array<RotatedBits, 64> bits{};
    for (int s = 0; s < 64; ++s) {
        bits[s] = {1ULL << (63 - s), 1ULL << (63 - fileMajor[s]), 1ULL << (63 - diagA1H8[s]),
                   1ULL << (63 - diagA8H1[s])};
    }
    return bits;
}();

// Leaves the three re-ordered copies untouched; they need RebuildOccupancyCopies.
void UpdateOccupancy() {
    for (int colour = White; colour <= Black; ++colour) {
        const auto& sets = Board.pieceSets[colour];
        Board.colourSets[colour] =
            sets[Pawn] | sets[Knight] | sets[Bishop] | sets[Rook] | sets[Queen] | sets[King];
    }
    Board.occupied = Board.colourSets[White] | Board.colourSets[Black];
}

void RebuildSquareContents() {
    PieceOnSquare.fill(Empty);
    for (int piece = Pawn; piece <= King; ++piece) {
        SquareSet men = Board.pieceSets[White][piece] | Board.pieceSets[Black][piece];
        while (men) {
            const int square = FirstSquareOf(men);
            PieceOnSquare[square] = piece;
            men &= SquareClear[square];
        }
    }
}

void MarkDisplacedPieces() {
    for (int s = 0; s < 64; ++s) {
        // Codes carry no colour, so a black rook on a1 counts as unmoved. Empty squares get 0.
        const int displaced = PieceOnSquare[s] != Empty && PieceOnSquare[s] != StartLayout[s];
        SetMoveCounts(s, displaced, s, displaced);
    }
}

// Clears bits in a local copy, so Board is unchanged and a square that is already empty does no
// harm.
Occupancy OccupancyWithout(SquareSet men) {
    Occupancy occupancy = BoardOccupancy();
    while (men) {
        const int square = FirstSquareOf(men);
        const RotatedBits& bits = RotatedSquareBits[square];
        occupancy.byRank &= ~bits.rank;
        occupancy.byFile &= ~bits.fileMajor;
        occupancy.byDiagA1H8 &= ~bits.diagA1H8;
        occupancy.byDiagA8H1 &= ~bits.diagA8H1;
        men &= SquareClear[square];
    }
    return occupancy;
}

void RebuildOccupancyCopies() {
    // AddToOccupancyCopies can only set bits, so stale ones must go first.
    Board.occupied = Board.occupiedFileMajor = Board.occupiedDiagA1H8 = Board.occupiedDiagA8H1 = 0;
    for (int s = 0; s < 64; ++s) {
        if (PieceOnSquare[s] != Empty) AddToOccupancyCopies(s);
    }
}
