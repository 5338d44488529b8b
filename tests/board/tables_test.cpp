// The bit helpers and the start-up tables, each against a slow twin or the documented values.
#include <gtest/gtest.h>

#include <random>

#include "board/board.h"
#include "board/tables.h"
#include "support/board_setup.h"

namespace {

// Table-driven board lookups are held against slower or hand-written answers. Squares run from a1
// = 0 to h8 = 63, and square s is bit 63 - s, so the lowest square is the highest bit. The helpers
// build expected sets, redo the bit counting through 16-bit tables and walk rays step by step. The
// tests then compare single entries, the rotated line lookups on random boards, and the occupancy
// sets that those lookups read from the global Board.
SquareSet SetOf(std::initializer_list<int> squares) {
    SquareSet set = 0;
    for (int s : squares) set |= SquareBit[s];
    return set;
}

// FirstSquareOf as the table lookups compute it.
int FirstSquareByTable(SquareSet set) {
    // Each shift needs no mask because the words above it are already known to be zero. With only
    // bit 40 set, set >> 32 is 0x100, whose table entry is 7, and 7 + 16 gives square 23, h3.
    if (set >> 48) return LeadingBitTable[set >> 48];
    if (set >> 32) return LeadingBitTable[set >> 32] + 16;
    if (set >> 16) return LeadingBitTable[set >> 16] + 32;
    return LeadingBitTable[set] + 48;
}

// The two middle words are masked because bits from higher words survive the shift and would push
// the index past 16 bits.
int PopCountByTable(SquareSet set) {
    return PopCountTable[set >> 48] + PopCountTable[(set >> 32) & 0xFFFF] +
           PopCountTable[(set >> 16) & 0xFFFF] + PopCountTable[set & 0xFFFF];
}

// Sets with few, many and clustered bits.
std::vector<SquareSet> SampleSets() {
    // The fixed seed gives the same sets on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::vector<SquareSet> sets = {0, 1, ~0ULL, 0x8000000000000000ULL, 0x8000000000000001ULL};
    for (int s = 0; s < 64; ++s) sets.push_back(1ULL << s);
    for (int i = 0; i < 2000; ++i) {
        const SquareSet a = random(), b = random(), c = random();
        // Three random words ANDed keep about 8 bits and two ORed about 48. The shifted ones clear
        // the upper words, which sends FirstSquareByTable into its later branches; i % 64 keeps
        // the shift below the word's width.
        sets.push_back(a & b & c);
        sets.push_back(a | b);
        sets.push_back(a >> (i % 64));
    }
    return sets;
}

TEST(BitHelpers, FirstSquareOfFollowsSquareOrder) {
    EXPECT_EQ(FirstSquareOf(1), 63);
    EXPECT_EQ(FirstSquareOf(0x8000000000000000ULL), 0);
    EXPECT_EQ(FirstSquareOf(0x8000000000000001ULL), 0);
    // An empty set falls through to the last word, where LeadingBitTable[0] is 0, and 0 + 48 comes
    // out. That is also the answer for a7 alone, so callers must test for an empty set themselves.
    EXPECT_EQ(FirstSquareOf(0), 48);
}

TEST(BitHelpers, BuiltinsAgreeWithTheTables) {
    for (SquareSet set : SampleSets()) {
        EXPECT_EQ(FirstSquareOf(set), FirstSquareByTable(set)) << std::hex << set;
        EXPECT_EQ(PopCount64(set), PopCountByTable(set)) << std::hex << set;
    }
    EXPECT_EQ(PopCount64(~0ULL), 64);
}

TEST(BitHelpers, LeadingBitTableCountsFromBit15) {
    EXPECT_EQ(LeadingBitTable[1], 15);
    EXPECT_EQ(LeadingBitTable[0x8000], 0);
    EXPECT_EQ(LeadingBitTable[0], 0);
    // The highest bit set is bit 7, and 15 - 7 = 8.
    EXPECT_EQ(LeadingBitTable[0x00FF], 8);
}

// The maps lay the squares of one line side by side, so that a shift can bring the line down to a
// small index. From the h1 corner the a1-h8 diagonals have 1, 2, 3 and more squares: h1 takes 0,
// g1 and h2 take 1 and 2, f1 starts at 3, and a1 starts at 1 + 2 + ... + 7 = 28.
TEST(SquareMaps, DocumentedPositions) {
    const struct {
        const std::array<int, 64>& map;
        int square, position;
    } cases[] = {
        {FileMajorSquare, A1, 56}, {FileMajorSquare, H1, 0},  {FileMajorSquare, A8, 63},
        {FileMajorSquare, H8, 7},  {DiagA1H8Square, H1, 0},   {DiagA1H8Square, G1, 1},
        {DiagA1H8Square, H2, 2},   {DiagA1H8Square, F1, 3},   {DiagA1H8Square, A1, 28},
        {DiagA1H8Square, B2, 29},  {DiagA1H8Square, H8, 35},  {DiagA1H8Square, A2, 36},
        {DiagA1H8Square, A8, 63},  {DiagA8H1Square, A1, 0},   {DiagA8H1Square, A2, 1},
        {DiagA8H1Square, B1, 2},   {DiagA8H1Square, A3, 3},   {DiagA8H1Square, B2, 4},
        {DiagA8H1Square, C1, 5},   {DiagA8H1Square, A8, 28},  {DiagA8H1Square, H1, 35},
        {DiagA8H1Square, H8, 63},
    };
    for (const auto& c : cases) EXPECT_EQ(c.map[c.square], c.position) << c.square;
    for (const auto* map : {&FileMajorSquare, &DiagA1H8Square, &DiagA8H1Square}) {
        SquareSet used = 0;
        for (int s = 0; s < 64; ++s) used |= 1ULL << (*map)[s];
        // Sixty-four squares fill all 64 bits only if no two share a position, so this proves the
        // map is one to one.
        EXPECT_EQ(used, ~0ULL);
    }
}

TEST(Tables, DocumentedEntries) {
    EXPECT_EQ(EmptyBoardAttacks[Pawn][E2], SetOf({D3, F3}));
    EXPECT_EQ(EmptyBoardAttacks[BlackPawn][E7], SetOf({D6, F6}));
    EXPECT_EQ(EmptyBoardAttacks[Knight][A1], SetOf({B3, C2}));
    EXPECT_EQ(EmptyBoardAttacks[Pawn][A8], 0u);
    EXPECT_EQ(EmptyBoardAttacks[King][A1], SetOf({A2, B1, B2}));
    EXPECT_EQ(PopCount64(EmptyBoardAttacks[Queen][D4]), 27);
    // Directions use the numbering of the step arrays in WalkedAttacks: 0 is down and left, 7
    // straight up. The value -1 covers both squares off a common line and a square paired with
    // itself.
    EXPECT_EQ(LineDirection[E4][B1], 0);
    EXPECT_EQ(LineDirection[E4][E8], 7);
    EXPECT_EQ(LineDirection[E4][F6], -1);
    EXPECT_EQ(LineDirection[E4][E4], -1);
    // A path leaves out its start and includes its end. It is empty when the squares share no line
    // or are the same.
    EXPECT_EQ(PathTable[A1][H8], SetOf({B2, C3, D4, E5, F6, G7, H8}));
    EXPECT_EQ(PathTable[E1][E8], SetOf({E2, E3, E4, E5, E6, E7, E8}));
    EXPECT_EQ(PathTable[A1][B3], 0u);
    EXPECT_EQ(PathTable[E4][E4], 0u);
    EXPECT_EQ(DirectionRays[D4][4], SetOf({D3, D2, D1}));
    EXPECT_EQ(RankMask[0], 0xFF00000000000000ULL);
    EXPECT_EQ(FileMask[0], 0x8080808080808080ULL);
    EXPECT_EQ(NeighbourFiles[0], FileMask[1]);
    EXPECT_EQ(NeighbourFiles[7], FileMask[6]);
    EXPECT_EQ(PassedPawnZone[White][E6], SetOf({D7, E7, F7, D8, E8, F8}));
    EXPECT_EQ(PassedPawnZone[Black][A3], SetOf({A2, B2, A1, B1}));
    // A pawn on its home rank can step two squares, so it shares the zone of the rank ahead. From
    // e3 five ranks remain, which reaches every file and leaves ranks 3 to 8; from e7 one remains,
    // which leaves d to f on ranks 7 and 8.
    EXPECT_EQ(PawnRaceZone[White][E2], PawnRaceZone[White][E3]);
    EXPECT_EQ(PawnRaceZone[White][E3], ~(RankMask[0] | RankMask[1]));
    EXPECT_EQ(PawnRaceZone[White][E7], SetOf({D7, E7, F7, D8, E8, F8}));
    EXPECT_EQ(PawnRaceZone[Black][E7], PawnRaceZone[Black][E6]);
    EXPECT_EQ(PawnRaceZone[Black][E2], SetOf({D2, E2, F2, D1, E1, F1}));
    EXPECT_EQ(CornerPatternMask[2], SetOf({A7, A8, B8}));
    EXPECT_EQ(CornerPatternMask[11], SetOf({G1, H1, H2}));
    EXPECT_EQ(DistanceZone[A1][1], SetOf({A1, B1, A2, B2}));
    EXPECT_EQ(DistanceZone[D4][0], SetOf({D4}));
    // King steps take the larger of the file and rank differences, 7 here, while the other
    // distance adds them, 7 + 7 = 14.
    EXPECT_EQ(KingStepDistance[A1][H8], 7);
    EXPECT_EQ(FileRankDistance[A1][H8], 14);
}

TEST(Tables, LookupShifts) {
    // Each index starts at a line's first inner square: g1 for the first rank, a7 for the
    // a-file, g7 and g2 for the long diagonals.
    EXPECT_EQ(int{LineLookupShift[A1].rank}, 57);
    EXPECT_EQ(int{LineLookupShift[H1].file}, 57);
    EXPECT_EQ(int{LineLookupShift[A1].file}, 1);
    // a1 to h8 hold positions 28 to 35 in the map, which are bits 35 down to 28. Skipping the edge
    // square h8 at bit 28 leaves g7 at bit 29 as the lowest index bit.
    EXPECT_EQ(int{LineLookupShift[A1].diagA1H8}, 29);
    EXPECT_EQ(int{LineLookupShift[B1].diagA1H8}, 37);
    EXPECT_EQ(int{LineLookupShift[H1].diagA8H1}, 29);
    EXPECT_EQ(int{LineLookupShift[A8].diagA8H1}, 29);
    EXPECT_EQ(int{LineLookupShift[C1].diagA8H1}, 59);
    // A one-square diagonal looks at no bit.
    EXPECT_EQ(int{LineLookupShift[H1].diagA1H8}, 0);
    EXPECT_EQ(int{LineLookupShift[A1].diagA8H1}, 0);
}

TEST(Tables, RotatedTableEntries) {
    EXPECT_EQ(RankAttacks[A1][0], RankMask[0] & ~SquareBit[A1]);
    EXPECT_EQ(FileAttacks[A1][0], FileMask[0] & ~SquareBit[A1]);
    // A rook on d1 with men on b1 and g1, with and without its own bit in the index.
    EXPECT_EQ(RankAttacks[D1][0x29], SetOf({B1, C1, E1, F1, G1}));
    // Index bits 0 to 5 are g1 to b1, so 0x21 is b1 and g1, and 0x29 adds d1. The edge squares a1
    // and h1 have no bit, since a man there does not change how far the rook reaches.
    EXPECT_EQ(RankAttacks[D1][0x21], SetOf({B1, C1, E1, F1, G1}));
    // Bits beyond a short line's inner squares change nothing.
    for (int index = 0; index < LineIndexCount; ++index) {
        ASSERT_EQ(DiagA8H1Attacks[A1][index], 0u) << index;
        ASSERT_EQ(DiagA1H8Attacks[H1][index], 0u) << index;
        ASSERT_EQ(DiagA8H1Attacks[B1][index], SquareBit[A2]) << index;
        // Of a3, b2 and c1 only b2 is an inner square, so bit 0 alone decides whether a3 is
        // reached.
        ASSERT_EQ(DiagA8H1Attacks[C1][index], DiagA8H1Attacks[C1][index & 1]) << index;
    }
}

// Attacks by walking each direction square by square to the first man.
SquareSet WalkedAttacks(int square, SquareSet occupied, int first_direction) {
    // Directions 0 to 3 are the diagonals and 4 to 7 the ranks and files, so first_direction must
    // be 0 for a bishop or 4 for a rook.
    static constexpr int file_steps[8] = {-1, 1, -1, 1, 0, -1, 1, 0};
    static constexpr int rank_steps[8] = {-1, -1, 1, 1, -1, 0, 0, 1};
    SquareSet attacks = 0;
    for (int d = first_direction; d < first_direction + 4; ++d) {
        int file = FileOf(square) + file_steps[d], rank = RankOf(square) + rank_steps[d];
        for (; file >= 0 && file < 8 && rank >= 0 && rank < 8;
             file += file_steps[d], rank += rank_steps[d]) {
            const int s = MakeSquare(file, rank);
            // The square is added before the test for a man, so the first man met counts as
            // attacked whatever its colour.
            attacks |= SquareBit[s];
            if (occupied & SquareBit[s]) break;
        }
    }
    return attacks;
}

TEST(Tables, RotatedLookupsAgreeWithRayWalks) {
    std::mt19937_64 random(11);
    for (int trial = 0; trial < 400; ++trial) {
        // ANDing two random words leaves about 16 men, and every third board is thinned to about 8
        // for longer open lines.
        SquareSet occupied = random() & random();
        if (trial % 3 == 0) occupied &= random();
        Board = BoardState{};
        for (int s = 0; s < 64; ++s) {
            if (!(occupied & SquareBit[s])) continue;
            // Both colours get men, here all pawns, because the lookups depend only on which
            // squares are occupied.
            Board.pieceSets[s % 2][Pawn] |= SquareBit[s];
            AddToOccupancyCopies(s);
        }
        UpdateOccupancy();
        for (int s = 0; s < 64; ++s) {
            ASSERT_EQ(BishopAttacks(s), WalkedAttacks(s, occupied, 0)) << s << std::hex << occupied;
            ASSERT_EQ(RookAttacks(s), WalkedAttacks(s, occupied, 4)) << s << std::hex << occupied;
        }
    }
    // Board is global and still holds the last random men without kings, so a full position is put
    // back.
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// Running the builders over tables that are already filled must leave the entries unchanged, so
// none may depend on starting from zeros.
TEST(Tables, BuildersCanRunTwice) {
    const auto rank_attacks = RankAttacks;
    const auto path = PathTable;
    const auto race = PawnRaceZone;
    BuildPathTable();
    BuildPawnRaceMasks();
    BuildRotatedAttackTables();
    EXPECT_EQ(RankAttacks, rank_attacks);
    EXPECT_EQ(PathTable, path);
    EXPECT_EQ(PawnRaceZone, race);
}

TEST(SquareContents, RebuildAndDisplacedMen) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    RebuildSquareContents();
    EXPECT_EQ(PieceOnSquare, StartLayout);
    MarkDisplacedPieces();
    for (int count : MoveCountOnSquare) EXPECT_EQ(count, 0);

    // A white knight on c3, a black queen on b1 and a black rook on a1.
    SetUpPosition("4k3/8/8/8/8/2N5/8/rq2K3 w - - 0 1");
    EXPECT_EQ(MoveCountOnSquare[C3], 1);
    EXPECT_EQ(MoveCountOnSquare[B1], 1);
    // Only the kind of piece is compared with the start layout, not its colour: a black rook on a1
    // stands where a rook starts and counts 0, while the queen on b1 stands on a knight's square
    // and counts 1.
    EXPECT_EQ(MoveCountOnSquare[A1], 0);
    EXPECT_EQ(MoveCountOnSquare[E1], 0);
    EXPECT_EQ(MoveCountOnSquare[E8], 0);

    const BoardState before = Board;
    // The combined sets are derived data, so UpdateOccupancy must restore them from the piece sets
    // alone. The rotated copies were not cleared and must come through unchanged.
    Board.occupied = Board.colourSets[White] = 0;
    UpdateOccupancy();
    EXPECT_EQ(Board.occupied, before.occupied);
    EXPECT_EQ(Board.colourSets, before.colourSets);
    EXPECT_EQ(Board.occupiedFileMajor, before.occupiedFileMajor);
    EXPECT_EQ(Board.occupiedDiagA1H8, before.occupiedDiagA1H8);
    EXPECT_EQ(Board.occupiedDiagA8H1, before.occupiedDiagA8H1);
}

}  // namespace
