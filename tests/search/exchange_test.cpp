/*
 * Checks ExchangeBalance, which gives the material balance of a series of captures on one square,
 * and RevealHiddenAttacker, which finds a slider uncovered once a man in front of it has left.
 * Both read the board that SetUpPosition fills from a FEN string, so that call has to come first.
 * ExchangeBalance gets nothing but a move; the board itself is shared global state. The table
 * covers single rules, and the later tests cover a crowded board and the reveal step alone.
 */
#include "search/exchange.h"

#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace {

struct ExchangeCase {
    const char* what;
    const char* fen;
    MoveWord move;
    // Material won by the side making the move, negative for a loss; a black move that wins a pawn
    // is +100 too.
    int balance;
};

// Puts the promotion piece in the bits from 12 up, above the from and to squares. The shift binds
// tighter than the or.
constexpr MoveWord Promotion(int from, int to, int piece) {
    return MakeMove(from, to) | piece << 12;
}

// The balances fit pawn 100, knight and bishop 350, rook 550, queen 1100 and king 2000. Queen
// takes pawn, rook takes queen, rook takes rook gives 100 - 1100 + 550 = -450. A promotion gains
// the new piece less the pawn, so a queen lost at once gives 1000 - 1100 = -100, the same as a
// knight.
const ExchangeCase ExchangeCases[] = {
    {"knight takes an undefended rook", "4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1", MakeMove(E3, D5), 550},
    {"pawn takes a knight defended by a pawn", "4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1",
     MakeMove(E4, D5), 250},
    {"knight takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1",
     MakeMove(E3, D5), -250},
    {"rook behind the queen joins only after the queen has left",
     "3rk3/8/3p4/8/3Q4/8/8/3RK3 w - - 0 1", MakeMove(D4, D6), -450},
    {"capture-promotion counts the promotion, not the rook", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
     Promotion(B7, A8, Queen), 1000},
    {"queening on a square the enemy takes", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1",
     Promotion(A7, A8, Queen), -100},
    {"knight promotion on a square the enemy takes", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1",
     Promotion(A7, A8, Knight), -100},
    {"en passant without recapture", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
     MakeMove(E5, D6) | EnPassantFlag, 100},
    {"the pawn taken en passant still blocks the file", "4k3/8/8/3pP3/8/8/8/3rK3 w - d6 0 1",
     MakeMove(E5, D6) | EnPassantFlag, 100},
    {"a rook with a clear file recaptures en passant", "3rk3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
     MakeMove(E5, D6) | EnPassantFlag, 0},
    {"king takes a defended pawn", "4k3/8/8/8/8/3p4/2p5/3K4 w - - 0 1", MakeMove(D1, C2), -1900},
    {"the king declines to take a defended man", "4R3/8/8/8/3k4/4p3/8/3N2K1 w - - 0 1",
     MakeMove(D1, E3), 100},
    {"king as the only defender", "8/8/4k3/3p4/8/4N3/8/4K3 w - - 0 1", MakeMove(E3, D5), -250},
    {"quiet move to a quiet square", "4k3/8/2p5/8/2P5/4N3/8/4K3 w - - 0 1", MakeMove(E3, G4), 0},
    {"knight into a pawn attack, defended by a pawn", "4k3/8/2p5/8/2P5/4N3/8/4K3 w - - 0 1",
     MakeMove(E3, D5), -250},
    {"a bishop behind a rook on a file is not revealed", "3rk3/8/3p4/8/3R4/8/8/3BK3 w - - 0 1",
     MakeMove(D4, D6), -450},
    {"a queen behind a rook on a file is revealed", "3rk3/8/3p4/8/3R4/8/8/3QK3 w - - 0 1",
     MakeMove(D4, D6), 100},
    {"a queen behind a bishop on a diagonal is revealed", "3rk3/8/3p4/2B5/8/Q7/8/4K3 w - - 0 1",
     MakeMove(C5, D6), 100},
    {"a rook behind a bishop on a diagonal is not revealed", "3rk3/8/3p4/2B5/8/R7/8/4K3 w - - 0 1",
     MakeMove(C5, D6), -250},
    {"an enemy slider revealed behind an attacker joins its own side",
     "4k3/8/8/8/3p4/4B3/8/6qK w - - 0 1", MakeMove(E3, D4), -250},
    {"a pinned defender still recaptures", "8/8/R3p2k/3n4/4P3/8/8/4K3 w - - 0 1", MakeMove(E4, D5),
     250},
    {"a black move measured with White to move", "4k3/8/2n5/8/3P4/8/8/4K3 w - - 0 1",
     MakeMove(C6, D4), 100},
    {"castling is measured as the king's step", "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
     WhiteCastleKingSide, 0},
    {"castling into the reach of a knight, the rook recaptures", "4k3/8/8/8/8/7n/8/4K2R w K - 0 1",
     WhiteCastleKingSide, -1650},
};

TEST(ExchangeBalance, CapturesAndRecaptures) {
    for (const ExchangeCase& c : ExchangeCases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(ExchangeBalance(c.move), c.balance) << c.what;
    }
}

// Every square that can bear on d5 holds a man, so well over 32 captures follow each other.
TEST(ExchangeBalance, EveryManOnTheBoardCanTakePart) {
    SetUpPosition("Q2q2Qk/1qNQnq2/1NQqQn2/qQqpQqQq/1NQqQn2/1qNQnq2/Q2q2Q1/K2Q3q w - - 0 1");
    // The knights, four a side, trade off evenly, which leaves White the pawn.
    EXPECT_EQ(ExchangeBalance(MakeMove(C3, D5)), 100);
    // Opening with the queen costs 100 - 1100 + 350 = -650, as a knight takes her and is retaken.
    EXPECT_EQ(ExchangeBalance(MakeMove(G5, D5)), -650);
}

TEST(RevealHiddenAttacker, AddsTheSliderBehindToItsOwnColour) {
    SetUpPosition("4k3/8/8/8/3p4/4B3/8/6qK w - - 0 1");
    SquareSet white = 0;
    SquareSet black = 0;
    // White is passed as the colour, yet the queen on g1, behind e3 as seen from d4, must land in
    // the black set.
    RevealHiddenAttacker(D4, E3, White, white, black);
    EXPECT_EQ(white, 0u);
    EXPECT_EQ(black, SquareSetOf({G1}));
    // Looking behind a man with nothing beyond adds nothing.
    white = black = 0;
    RevealHiddenAttacker(E3, D4, White, white, black);
    EXPECT_EQ(white | black, 0u);
}

}  // namespace
