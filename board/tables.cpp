#include "board/tables.h"

std::array<std::uint8_t, 65536> LeadingBitTable;
std::array<std::uint8_t, 65536> PopCountTable;
std::array<SquareSet, 64> SquareBit;
std::array<SquareSet, 64> SquareClear;
std::array<std::array<SquareSet, 64>, 8> EmptyBoardAttacks;
std::array<std::array<SquareSet, 8>, 64> DirectionRays;
std::array<std::array<std::int16_t, 64>, 64> LineDirection;
std::array<std::array<SquareSet, 64>, 64> PathTable;
std::array<SquareSet, 8> RankMask;
std::array<SquareSet, 8> FileMask;
std::array<std::array<SquareSet, 64>, 2> PassedPawnZone;
std::array<SquareSet, 8> NeighbourFiles;
std::array<std::array<SquareSet, 64>, 2> PawnRaceZone;
std::array<SquareSet, 12> CornerPatternMask;
std::array<std::array<std::int16_t, 64>, 64> KingStepDistance;
std::array<std::array<std::int16_t, 64>, 64> FileRankDistance;
std::array<std::array<SquareSet, 8>, 64> DistanceZone;
std::array<std::array<SquareSet, LineIndexCount>, 64> RankAttacks;
std::array<std::array<SquareSet, LineIndexCount>, 64> FileAttacks;
std::array<std::array<SquareSet, LineIndexCount>, 64> DiagA1H8Attacks;
std::array<std::array<SquareSet, LineIndexCount>, 64> DiagA8H1Attacks;

namespace {

// 10 x 12 board: rows 2..9 and columns 1..8 hold the squares, every other cell -1.
constexpr std::array<int, 120> MailboxSquare = [] {
    std::array<int, 120> cells{};
    for (int cell = 0; cell < 120; ++cell) {
        const int row = cell / 10, column = cell % 10;
        const bool on_board = row >= 2 && row <= 9 && column >= 1 && column <= 8;
        // a1 is cell 21 and h8 cell 98. Two border rows at each end catch a knight's two-rank
        // jump. One border column a side is enough, because a longer jump lands in the next row's
        // border: from a4, cell 51, step 8 gives 59, column 9.
        cells[cell] = on_board ? (row - 2) * 8 + column - 1 : -1;
    }
    return cells;
}();
constexpr int MailboxCell(int square) { return 21 + RankOf(square) * 10 + FileOf(square); }

// Mailbox steps by EmptyBoardAttacks row: 1 white pawn captures, 2..6 the pieces,
// 7 black pawn captures.
constexpr int PieceStepOffsets[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},           {9, 11, 0, 0, 0, 0, 0, 0},
    {-21, -19, -12, -8, 8, 12, 19, 21}, {-11, -9, 9, 11, 0, 0, 0, 0},
    {-10, -1, 1, 10, 0, 0, 0, 0},       {-11, -10, -9, -1, 1, 9, 10, 11},
    {-11, -10, -9, -1, 1, 9, 10, 11},   {-9, -11, 0, 0, 0, 0, 0, 0},
};
// Only this many leading entries of a PieceStepOffsets row are steps; the zeros after them must
// not be walked.
constexpr int PieceStepCount[8] = {0, 2, 8, 4, 4, 8, 8, 2};
constexpr bool PieceSlides[8] = {false, false, false, true, true, true, false, false};

// Mailbox steps of directions 0..7 (see tables.h).
constexpr int DirectionMailboxStep[8] = {-11, -9, 9, 11, -10, -1, 1, 10};

SquareSet SquaresOfRank(int rank) { return 0xFF00000000000000ULL >> (8 * rank); }
SquareSet SquaresOfFile(int file) { return 0x8080808080808080ULL >> file; }

// The squares of the line of a lookup table in index order: the square whose bit is the
// index's highest comes first.
enum class Line { Rank, File, DiagA1H8, DiagA8H1 };

// Goes back to the line's first square, steps forward until it leaves the board and returns how
// many squares it stored; later entries are not written. For c5, DiagA1H8 goes back 2 to a3 and
// yields a3, b4, c5, d6, e7, f8, so 6.
int LineSquares(int square, Line line, std::array<int, 8>& squares) {
    const int file = FileOf(square), rank = RankOf(square);
    int f = 0, r = 0, df = 0, dr = 0;
    switch (line) {
        case Line::Rank: f = 0, r = rank, df = 1, dr = 0; break;
        case Line::File: f = file, r = 0, df = 0, dr = 1; break;
        case Line::DiagA1H8: {  // from the end nearest rank 1, rising
            const int back = file < rank ? file : rank;
            f = file - back, r = rank - back, df = 1, dr = 1;
            break;
        }
        case Line::DiagA8H1: {  // from the end nearest file a, rising file
            const int back = file < 7 - rank ? file : 7 - rank;
            f = file - back, r = rank + back, df = 1, dr = -1;
            break;
        }
    }
    int count = 0;
    for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
        squares[count++] = MakeSquare(f, r);
    }
    return count;
}

// Attacks along one line from the square at position `at` for the line occupancy `index`
// (bit count - 1 - p is the square at position p); the square's own bit is not looked at,
// nor any bit above the line's.
SquareSet LineAttacks(const std::array<int, 8>& squares, int count, int at, int index) {
    SquareSet attacks = 0;
    for (int step : {-1, 1}) {
        for (int p = at + step; p >= 0 && p < count; p += step) {
            attacks |= SquareBit[squares[p]];
            // The test follows the OR, so the first occupied square counts as attacked, whatever
            // stands on it. From d1 with only f1 occupied, index 4, the result is a1, b1, c1, e1
            // and f1.
            if (index & (1 << (count - 1 - p))) break;
        }
    }
    return attacks;
}

void FillLineTable(std::array<std::array<SquareSet, LineIndexCount>, 64>& table, Line line) {
    for (int s = 0; s < 64; ++s) {
        std::array<int, 8> squares{};
        const int count = LineSquares(s, line, squares);
        int at = 0;
        while (squares[at] != s) ++at;
        // The index's bits are the line's from its bit 1 on.
        for (int index = 0; index < LineIndexCount; ++index) {
            table[s][index] = LineAttacks(squares, count, at, index << 1);
        }
    }
}

// The shift of a diagonal's second-highest position in a re-ordered copy to bit 0: the
// diagonal's squares have positions that run on from one another. A one-square diagonal
// looks at no bit.
constexpr int DiagonalShift(int square, const std::array<int, 64>& position, int file_step,
                            int rank_step) {
    int largest = position[square];
    for (int sign : {-1, 1}) {
        int f = FileOf(square) + sign * file_step, r = RankOf(square) + sign * rank_step;
        for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += sign * file_step, r += sign * rank_step) {
            const int p = position[MakeSquare(f, r)];
            if (p > largest) largest = p;
        }
    }
    return largest > 0 ? 64 - largest : 0;
}

}  // namespace

// Ranks and files: rank r holds bits 56 - 8r .. 63 - 8r of occupied, file f bits 8f .. 8f + 7
// of occupiedFileMajor; their lowest bit is the h-file or the eighth-rank end.
const std::array<LineShifts, 64> LineLookupShift = [] {
    std::array<LineShifts, 64> shift{};
    for (int s = 0; s < 64; ++s) {
        shift[s] = {static_cast<std::uint8_t>(57 - 8 * RankOf(s)),
                    static_cast<std::uint8_t>(8 * FileOf(s) + 1),
                    static_cast<std::uint8_t>(DiagonalShift(s, DiagA1H8Square, 1, 1)),
                    static_cast<std::uint8_t>(DiagonalShift(s, DiagA8H1Square, 1, -1))};
    }
    return shift;
}();

void BuildLeadingBitTable() {
    LeadingBitTable[0] = 0;
    // Each k covers the values whose highest set bit is k: 4 to 7 get 13. Both 0 and 0x8000 hold
    // 0, so a reader has to test for an empty word first.
    for (int k = 0; k < 16; ++k) {
        for (int v = 1 << k; v < (2 << k); ++v) LeadingBitTable[v] = static_cast<std::uint8_t>(15 - k);
    }
}

void BuildSquareBitMasks() {
    for (int s = 0; s < 64; ++s) {
        SquareBit[s] = 1ULL << (63 - s);
        SquareClear[s] = ~SquareBit[s];
    }
}

// Follows each step of a row until the border ends the walk; pieces that do not slide stop after
// one step. Row 0 stays empty, and the pawn rows hold captures only.
void BuildEmptyBoardAttackMasks() {
    for (auto& row : EmptyBoardAttacks) row.fill(0);
    for (int piece = 1; piece < 8; ++piece) {
        for (int s = 0; s < 64; ++s) {
            for (int i = 0; i < PieceStepCount[piece]; ++i) {
                const int step = PieceStepOffsets[piece][i];
                for (int cell = MailboxCell(s) + step; MailboxSquare[cell] >= 0; cell += step) {
                    EmptyBoardAttacks[piece][s] |= SquareBit[MailboxSquare[cell]];
                    if (!PieceSlides[piece]) break;
                }
            }
        }
    }
}

// One walk serves both tables. A square paired with itself keeps -1, and the direction depends on
// the order of the pair: a1 to d4 is 3, d4 to a1 is 0.
void BuildRayAndDirectionTables() {
    for (auto& row : LineDirection) row.fill(-1);
    for (int s = 0; s < 64; ++s) {
        for (int d = 0; d < 8; ++d) {
            DirectionRays[s][d] = 0;
            const int step = DirectionMailboxStep[d];
            for (int cell = MailboxCell(s) + step; MailboxSquare[cell] >= 0; cell += step) {
                const int passed = MailboxSquare[cell];
                LineDirection[s][passed] = static_cast<std::int16_t>(d);
                DirectionRays[s][d] |= SquareBit[passed];
            }
        }
    }
}

// The growing path is stored at every square reached: a1 to d1 gives b1, c1, d1. Pairs without a
// common line stay 0, as does a square with itself.
void BuildPathTable() {
    for (auto& row : PathTable) row.fill(0);
    for (int s = 0; s < 64; ++s) {
        for (int d = 0; d < 8; ++d) {
            const int step = DirectionMailboxStep[d];
            SquareSet path = 0;
            for (int cell = MailboxCell(s) + step; MailboxSquare[cell] >= 0; cell += step) {
                path |= SquareBit[MailboxSquare[cell]];
                PathTable[s][MailboxSquare[cell]] = path;
            }
        }
    }
}

void BuildRankFileMasks() {
    for (int i = 0; i < 8; ++i) {
        RankMask[i] = SquaresOfRank(i);
        FileMask[i] = SquaresOfFile(i);
    }
}

// Collects the squares ahead of s on its own and the adjacent files. For White on e4 that is d5 to
// f8, 12 squares.
void BuildPassedPawnMasks() {
    for (int s = 0; s < 64; ++s) {
        PassedPawnZone[White][s] = PassedPawnZone[Black][s] = 0;
        for (int t = 0; t < 64; ++t) {
            const int file_gap = FileOf(t) - FileOf(s);
            if (file_gap < -1 || file_gap > 1) continue;
            if (RankOf(t) > RankOf(s)) PassedPawnZone[White][s] |= SquareBit[t];
            if (RankOf(t) < RankOf(s)) PassedPawnZone[Black][s] |= SquareBit[t];
        }
    }
}

void BuildNeighbourFileMasks() {
    for (int f = 0; f < 8; ++f) {
        NeighbourFiles[f] = (f > 0 ? FileMask[f - 1] : 0) | (f < 7 ? FileMask[f + 1] : 0);
    }
}

// Builds the block of squares from the pawn's rank to promotion whose file distance is at most the
// number of ranks left. A white pawn on e5 has 3 left, which gives files b to h on ranks 5 to 8.
void BuildPawnRaceMasks() {
    for (auto& row : PawnRaceZone) row.fill(0);
    for (int s = 0; s < 64; ++s) {
        const int rank = RankOf(s), file = FileOf(s);
        for (int f = 0; f < 8; ++f) {
            const int gap = f > file ? f - file : file - f;
            // White: from rank r up to rank 8 within 7 - r files.
            if (gap <= 7 - rank) {
                // PathTable leaves out its start, so the square on the pawn's own rank is added
                // separately.
                const int from = MakeSquare(f, rank);
                PawnRaceZone[White][s] |= SquareBit[from] | PathTable[from][MakeSquare(f, 7)];
            }
            // Black: from rank r down to rank 1 within r files.
            if (gap <= rank) {
                const int from = MakeSquare(f, rank);
                PawnRaceZone[Black][s] |= SquareBit[from] | PathTable[from][MakeSquare(f, 0)];
            }
        }
    }
    // A pawn on its first rank may step two squares: it races like one a rank further on.
    for (int f = 0; f < 8; ++f) {
        // Has to follow the main loop, whose results it copies: e2 takes the block of e3, which
        // begins on rank 3.
        PawnRaceZone[White][MakeSquare(f, 1)] = PawnRaceZone[White][MakeSquare(f, 2)];
        PawnRaceZone[Black][MakeSquare(f, 6)] = PawnRaceZone[Black][MakeSquare(f, 5)];
    }
}

void BuildPopCountTable() {
    PopCountTable[0] = 0;
    // v >> 1 is smaller than v, so its count is ready: 13 takes the 2 of 6 and adds its low bit,
    // giving 3.
    for (int v = 1; v < 65536; ++v) PopCountTable[v] = static_cast<std::uint8_t>(PopCountTable[v >> 1] + (v & 1));
}

void BuildRotatedAttackTables() {
    FillLineTable(RankAttacks, Line::Rank);
    FillLineTable(FileAttacks, Line::File);
    FillLineTable(DiagA1H8Attacks, Line::DiagA1H8);
    FillLineTable(DiagA8H1Attacks, Line::DiagA8H1);
}

void BuildCornerPatternMasks() {
    const auto set = [](std::initializer_list<int> squares) {
        SquareSet result = 0;
        for (int s : squares) result |= SquareBit[s];
        return result;
    };
    // The index is the only key to a pattern. Each group of three starts beside a corner, adds the
    // corner, then the corner's neighbour on the same rank; the groups run a7, h7, a2, h2.
    CornerPatternMask = {
        set({A7}), set({A7, A8}), set({A7, A8, B8}), set({H7}), set({H7, H8}), set({H7, G8, H8}),
        set({A2}), set({A1, A2}), set({A1, B1, A2}), set({H2}), set({H1, H2}), set({G1, H1, H2}),
    };
}

void BuildDistanceTables() {
    for (int s = 0; s < 64; ++s) {
        DistanceZone[s].fill(0);
        for (int t = 0; t < 64; ++t) {
            const int file_gap = FileOf(s) > FileOf(t) ? FileOf(s) - FileOf(t) : FileOf(t) - FileOf(s);
            const int rank_gap = RankOf(s) > RankOf(t) ? RankOf(s) - RankOf(t) : RankOf(t) - RankOf(s);
            // A king crosses files and ranks together, so the larger gap counts. From a1 to c4 the
            // gaps are 2 and 3: distance 3, but 5 in FileRankDistance.
            const int distance = file_gap > rank_gap ? file_gap : rank_gap;
            KingStepDistance[s][t] = static_cast<std::int16_t>(distance);
            FileRankDistance[s][t] = static_cast<std::int16_t>(file_gap + rank_gap);
            // Zones are cumulative: a square at distance 3 enters zones 3 to 7, so zone 0 is s
            // alone and zone 7 the whole board.
            for (int d = distance; d < 8; ++d) DistanceZone[s][d] |= SquareBit[t];
        }
    }
}

void BuildLookupTables() {
    BuildLeadingBitTable();
    BuildSquareBitMasks();
    BuildEmptyBoardAttackMasks();
    BuildRayAndDirectionTables();
    BuildPathTable();
    BuildRankFileMasks();
    BuildPassedPawnMasks();
    BuildNeighbourFileMasks();
    BuildPawnRaceMasks();
    BuildPopCountTable();
    BuildRotatedAttackTables();
    BuildCornerPatternMasks();
    BuildDistanceTables();
}
