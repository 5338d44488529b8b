// Position keys: the fixed generator that "book.dat" depends on, and what the keys tell apart.
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "support/board_setup.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Multiplying by 31 before each addition makes the digest depend on the order of the words as well
// as their values; it wraps modulo 2^64. The first and last words are also compared directly.
TEST(RandomKeys, SeedTableIsUnchanged) {
    std::uint64_t digest = 0;
    for (std::uint32_t word : RandomSeedTable) digest = digest * 31 + word;
    EXPECT_EQ(digest, 0x9a0a22ed173f5cULL);
    EXPECT_EQ(RandomSeedTable[0], 0x5414D5F4u);
    EXPECT_EQ(RandomSeedTable[54], 0x8EAF6D15u);
}

// The first sum makes the high 32 bits of the key and the second the low 32 bits, the order in
// which TwinDraws joins its words.
TEST(RandomKeys, FirstValueFollowsFromTheSeedTable) {
    // seed[23] + seed[54] and seed[22] + seed[53], modulo 2^32.
    EXPECT_EQ(PieceSquareKey[White][Pawn][A1], 0x039B11BF4890D6A4ULL);
}

// The generator written out once more from its seed: 55 words, lags 24 and 55.
std::vector<std::uint64_t> TwinDraws(int count) {
    std::array<std::uint32_t, 55> state = RandomSeedTable;
    int j = 23, k = 54;
    auto next = [&] {
        // The sum replaces the older word in place, so later steps build on it. Unsigned addition
        // supplies the wrap modulo 2^32.
        state[k] += state[j];
        const std::uint32_t x = state[k];
        // Adding 54 modulo 55 steps an index back by one without going negative: 23 becomes 22,
        // and 0 becomes 54. Both indices move together, so their distance stays the same around
        // the ring.
        j = (j + 54) % 55;
        k = (k + 54) % 55;
        return std::uint64_t{x};
    };
    std::vector<std::uint64_t> draws;
    for (int i = 0; i < count; ++i) {
        // Each 64-bit draw takes two steps. The first is stored in its own statement because it
        // must become the upper half.
        const std::uint64_t high = next();
        draws.push_back(high << 32 | next());
    }
    return draws;
}

TEST(RandomKeys, TablesHoldTheDrawsInTheirOrder) {
    // 837 is the sum of all the tables: 2 colours x 6 pieces x 64 squares = 768, then 64
    // en-passant keys, 4 castling keys and 1 side key.
    const std::vector<std::uint64_t> draws = TwinDraws(837);
    int i = 0;
    for (int colour = White; colour <= Black; ++colour) {
        // The Empty row is zero and uses up no draw; counting it would shift every key after it.
        for (int square = 0; square < 64; ++square) EXPECT_EQ(PieceSquareKey[colour][Empty][square], 0u);
        for (int piece = Pawn; piece <= King; ++piece) {
            for (int square = 0; square < 64; ++square) {
                ASSERT_EQ(PieceSquareKey[colour][piece][square], draws[i++]) << colour << piece << square;
            }
        }
    }
    for (int square = 0; square < 64; ++square) ASSERT_EQ(EnPassantKey[square], draws[i++]);
    for (int right = 0; right < 4; ++right) ASSERT_EQ(CastleKey[right], draws[i++]);
    EXPECT_EQ(SideKey, draws[i++]);
    EXPECT_EQ(i, 837);
    EXPECT_EQ(CastleRightsKey[WhiteQueenSideCastle], CastleKey[1]);
    // The table is indexed by a mask of rights, so 15, all four together, must give the four
    // single keys combined by XOR.
    EXPECT_EQ(CastleRightsKey[15], CastleKey[0] ^ CastleKey[1] ^ CastleKey[2] ^ CastleKey[3]);
}

TEST(PositionKeys, EnPassantSquareCountsWhetherOrNotCapturable) {
    SetUpPosition(StartFen);
    PlayText("e4");
    std::uint64_t key = 0, pawn_key = 0;
    ComputeHashKeys(key, pawn_key);
    EXPECT_EQ(PositionKey, key);
    const std::uint64_t after_double_step = PositionKey;
    // The same men and side with no en-passant square.
    SetUpPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // No black pawn can capture on e3 after 1.e4, yet the key of the played position still differs
    // by exactly that square's key.
    EXPECT_EQ(after_double_step, PositionKey ^ EnPassantKey[E3]);
}

TEST(PositionKeys, TranspositionsAndLostRights) {
    SetUpPosition(StartFen);
    for (const char* move : {"Nf3", "Nf6", "Nc3", "Nc6"}) PlayText(move);
    const std::uint64_t one_order = PositionKey;
    SetUpPosition(StartFen);
    for (const char* move : {"Nc3", "Nc6", "Nf3", "Nf6"}) PlayText(move);
    EXPECT_EQ(PositionKey, one_order);

    // Queen-side rooks out and back: the same men, two rights fewer.
    SetUpPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const std::uint64_t with_rights = PositionKey;
    for (const char* move : {"Rb1", "Rb8", "Ra1", "Ra8"}) PlayText(move);
    // The rooks are home again and White is to move, so only the two queen-side rights separate
    // the keys.
    EXPECT_EQ(PositionKey, with_rights ^ CastleKey[1] ^ CastleKey[3]);
}

TEST(PositionKeys, PawnKeyFollowsOnlyPawns) {
    std::uint64_t key = 0, pawn_key = 0;
    SetUpPosition("4k3/8/8/3p4/4P3/2n5/8/1N2K3 w - - 0 1");
    const std::uint64_t pawns = PawnKey;
    PlayText("Nd2");
    EXPECT_EQ(PawnKey, pawns);
    PlayText("Nxe4");  // a capture of a pawn
    EXPECT_NE(PawnKey, pawns);
    ComputeHashKeys(key, pawn_key);
    EXPECT_EQ(PawnKey, pawn_key);

    SetUpPosition("4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1");
    const std::uint64_t before_capture = PawnKey;
    PlayText("exd5");  // a pawn capturing a piece changes square
    // The pawn key loses the pawn on e4 and gains it on d5; the captured knight was never part of
    // it.
    EXPECT_NE(PawnKey, before_capture);
    ComputeHashKeys(key, pawn_key);
    EXPECT_EQ(PawnKey, pawn_key);
    EXPECT_EQ(PositionKey, key);
}

}  // namespace
