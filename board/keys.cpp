/*
 * Draws the random keys and combines them by exclusive-or into hashes of Board.
 * FillPositionHashKeys must run before ComputeHashKeys, and it draws in a fixed order, so adding,
 * dropping or moving a draw changes the keys after it. ComputeHashKeys walks the piece sets and
 * adds the en-passant, castling and side terms; RecomputeHashKeys stores its results in
 * PositionKey and PawnKey.
 */
#include "board/keys.h"

#include "board/board.h"
#include "board/tables.h"

std::uint64_t PositionKey = 0;
std::uint64_t PawnKey = 0;
std::array<std::array<std::array<std::uint64_t, 64>, 7>, 2> PieceSquareKey;
std::array<std::uint64_t, 64> EnPassantKey;
std::array<std::uint64_t, 4> CastleKey;
std::uint64_t SideKey = 0;
std::array<std::uint64_t, 16> CastleRightsKey;

// Fixed starting state of the generator: "book.dat" holds keys drawn from it.
const std::array<std::uint32_t, 55> RandomSeedTable = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A,
    0x171FA3B3, 0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1,
    0x0D6332FA, 0x56BA8FBE, 0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978,
    0x0700C5BD, 0x31A43513, 0x74EBA4AA, 0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204,
    0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435, 0xD03E7513, 0xDAE66BC2, 0x01C20BE1,
    0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270, 0xB04F4481, 0xF31B8AD7,
    0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8, 0x2FF5717C,
    0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,
};

namespace {

std::array<std::uint32_t, 55> RandomState;
bool RandomStarted = false;
int LagIndex = 23;    // j
int StateIndex = 54;  // k

// Additive lagged Fibonacci step (lags 24 and 55) over 32-bit words.
std::uint32_t DrawRandom32() {
    // The sum wraps modulo 2^32. The first call adds words 23 and 54 and stores into 54; after 24
    // calls LagIndex wraps to 54 and reads that result back.
    const std::uint32_t x = RandomState[LagIndex] + RandomState[StateIndex];
    RandomState[StateIndex] = x;
    if (--LagIndex < 0) LagIndex = 54;
    if (--StateIndex < 0) StateIndex = 54;
    return x;
}

}  // namespace

std::uint64_t DrawRandom64() {
    // Seeds once per process, so a second FillPositionHashKeys would continue the sequence and
    // draw different keys.
    if (!RandomStarted) {
        RandomState = RandomSeedTable;
        LagIndex = 23;
        StateIndex = 54;
        RandomStarted = true;
    }
    // Drawn in its own statement because C++ leaves the order of two calls within one expression
    // open, which could swap the halves.
    const std::uint64_t high = DrawRandom32();
    return (high << 32) | DrawRandom32();
}

void FillPositionHashKeys() {
    for (auto& colour : PieceSquareKey) {
        colour[Empty].fill(0);
        for (int piece = Pawn; piece <= King; ++piece) {
            for (auto& key : colour[piece]) key = DrawRandom64();
        }
    }
    for (auto& key : EnPassantKey) key = DrawRandom64();
    for (auto& key : CastleKey) key = DrawRandom64();
    SideKey = DrawRandom64();
    // Lets PlayMove remove several rights with one exclusive-or: going from rights 15 to 12 uses
    // entry 3, which is CastleKey[0] ^ CastleKey[1].
    for (int rights = 0; rights < 16; ++rights) {
        CastleRightsKey[rights] = 0;
        for (int i = 0; i < 4; ++i) {
            if (rights & (1 << i)) CastleRightsKey[rights] ^= CastleKey[i];
        }
    }
}

void ComputeHashKeys(std::uint64_t& position_key, std::uint64_t& pawn_key) {
    position_key = pawn_key = 0;
    for (int colour = White; colour <= Black; ++colour) {
        for (int piece = Pawn; piece <= King; ++piece) {
            SquareSet men = Board.pieceSets[colour][piece];
            while (men) {
                const int square = FirstSquareOf(men);
                position_key ^= PieceSquareKey[colour][piece][square];
                if (piece == Pawn) pawn_key ^= PieceSquareKey[colour][piece][square];
                men &= SquareClear[square];
            }
        }
    }
    // Counts whenever the square is set, even if no pawn can capture there. PlayMove's incremental
    // key follows the same rule, and the two must agree.
    if (Board.epSquare >= 0) position_key ^= EnPassantKey[Board.epSquare];
    position_key ^= CastleRightsKey[Board.castleRights & 15];
    if (Board.sideToMove == Black) position_key ^= SideKey;
}

void RecomputeHashKeys() { ComputeHashKeys(PositionKey, PawnKey); }
