/*
 * Checks the attack maps and the two results drawn from them, the set of pinned men and the count
 * of hung pieces. Every test sets up a position and calls BuildAttackMaps before asking for pins
 * or hung pieces, since the maps are global and describe the board they were last built from.
 * Expected sets are written out square by square, and the tables of cases mark where each rule
 * starts and stops applying.
 */
#include "search/attack_maps.h"

#include <gtest/gtest.h>

#include "board/tables.h"
#include "eval_test_support.h"

namespace {

// The set starts with every bit on, so a stale bit shows up if CollectPinnedPieces adds to its
// argument instead of overwriting it.
SquareSet PinsOf(const char* fen) {
    SetUpPosition(fen);
    BuildAttackMaps();
    SquareSet pinned = ~SquareSet{0};
    CollectPinnedPieces(pinned);
    return pinned;
}

TEST(AttackMaps, KingsAlone) {
    SetUpPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    BuildAttackMaps();
    for (int colour = White; colour <= Black; ++colour) {
        for (int code = Pawn; code <= Queen; ++code) EXPECT_EQ(AttackMaps[colour][code], 0u);
        EXPECT_EQ(AttackMaps[colour][King], EmptyBoardAttacks[King][Board.kingSquare[colour]]);
        // Index 0 must equal the king's map here, because no other man of that colour attacks
        // anything.
        EXPECT_EQ(AttackMaps[colour][0], AttackMaps[colour][King]);
    }
    SquareSet pinned = ~SquareSet{0};
    CollectPinnedPieces(pinned);
    EXPECT_EQ(pinned, 0u);
    EXPECT_EQ(CountHungPieces(White), 0);
    EXPECT_EQ(CountHungPieces(Black), 0);
}

// The square of the first man met belongs to the attack set, whichever side owns it: both rooks
// include e1, where the white king stands, and neither sees beyond it.
TEST(AttackMaps, SlidersStopAtTheFirstManOfEitherColour) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K2r w - - 0 1");
    BuildAttackMaps();
    const SquareSet whiteRook = SquareSetOf({B1, C1, D1, E1, A2, A3, A4, A5, A6, A7, A8});
    EXPECT_EQ(AttackMaps[White][Rook], whiteRook);
    EXPECT_EQ(AttackMaps[Black][Rook], SquareSetOf({E1, F1, G1, H2, H3, H4, H5, H6, H7, H8}));
    // The white king stands alone between the black rook and an undefended white rook.
    SquareSet pinned = 0;
    CollectPinnedPieces(pinned);
    EXPECT_EQ(pinned, SquareSetOf({E1}));

    SetUpPosition("k7/8/8/8/8/8/8/R6r w - - 0 1");
    BuildAttackMaps();
    EXPECT_TRUE(AttackMaps[White][Rook] & SquareSetOf({H1}));
    EXPECT_TRUE(AttackMaps[Black][Rook] & SquareSetOf({A1}));
    // With nothing between them the rooks attack each other, but there is no man to pin.
    EXPECT_EQ(PinsOf("k7/8/8/8/8/8/8/R6r w - - 0 1"), 0u);
}

// The edge pawns on a2 and h7 attack one square each, which shows that attacks do not wrap round
// the board. The pawns on d2 and e2 give c3, e3 and d3, f3 in one set.
TEST(AttackMaps, PawnsAttackForwardDiagonalsOnly) {
    SetUpPosition("4k3/7p/8/8/8/8/P7/4K3 w - - 0 1");
    BuildAttackMaps();
    EXPECT_EQ(AttackMaps[White][Pawn], SquareSetOf({B3}));
    EXPECT_EQ(AttackMaps[Black][Pawn], SquareSetOf({G6}));
    SetUpPosition("4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1");
    BuildAttackMaps();
    EXPECT_EQ(AttackMaps[White][Pawn], SquareSetOf({C3, D3, E3, F3}));
}

// Exactly one enemy man must stand between the slider and its target, and the target must be the
// king, a more valuable piece or an undefended one. So a bishop on b2 pins the knight on d4
// against a knight on f6, but no longer once a pawn on g7 defends f6.
TEST(CollectPinnedPieces, WhatCountsAsAPin) {
    struct Case {
        const char* what;
        const char* fen;
        SquareSet pinned;
    };
    const Case cases[] = {
        {"knight before a queen", "4k3/8/5q2/8/3n4/8/1B6/4K3 w - - 0 1", SquareSetOf({D4})},
        {"even a pawn", "4k3/8/5q2/8/3p4/8/1B6/4K3 w - - 0 1", SquareSetOf({D4})},
        {"two men between", "4k3/8/5q2/4p3/3p4/8/1B6/4K3 w - - 0 1", 0},
        {"knight before an undefended knight", "4k3/8/5n2/8/3n4/8/1B6/4K3 w - - 0 1",
         SquareSetOf({D4})},
        {"knight before a defended knight", "4k3/6p1/5n2/8/3n4/8/1B6/4K3 w - - 0 1", 0},
        {"the man between is the slider's own", "k7/8/8/8/P7/8/8/R3K3 w - - 0 1", 0},
        {"rook pins against the king", "4k3/8/4b3/8/8/8/8/4R1K1 w - - 0 1", SquareSetOf({E6})},
        {"rook does not pin against a defended rook", "4rk2/4p3/8/8/8/8/8/4R1K1 w - - 0 1", 0},
        {"rook pins against an undefended rook", "1k2r3/4p3/8/8/8/8/8/4R1K1 w - - 0 1",
         SquareSetOf({E7})},
        {"queen pins a rook against the king", "4k3/4r3/8/8/4Q3/8/8/6K1 w - - 0 1",
         SquareSetOf({E7})},
        {"queen does not pin against a defended queen", "3qk3/3n4/8/8/3Q4/8/8/6K1 w - - 0 1", 0},
        {"pins of both colours in one set", "4k3/4n3/8/8/b7/1N6/8/3KR3 w - - 0 1",
         SquareSetOf({E7, B3})},
        {"black bishop pins a white knight to the king", "4k3/8/8/b7/8/2N5/8/4K3 w - - 0 1",
         SquareSetOf({C3})},
    };
    for (const Case& c : cases) EXPECT_EQ(PinsOf(c.fen), c.pinned) << c.what;
}

// A piece counts when a cheaper man attacks it, or when it is attacked and undefended; an equal
// attacker does not count against a defended piece. Pawns never count, and being in check adds
// one, so a checked side with a knight attacked by a pawn gets 2.
TEST(CountHungPieces, CheaperAttackerOrNoDefender) {
    struct Case {
        const char* what;
        const char* fen;
        int black;
    };
    const Case cases[] = {
        {"queen attacked by a queen, defended", "3k4/3q4/8/8/8/8/8/3QK3 w - - 0 1", 0},
        {"queen attacked by a queen, undefended", "k7/3q4/8/8/8/8/8/3QK3 w - - 0 1", 1},
        {"knight attacked by a bishop, defended", "4k3/4p3/3n4/8/1B6/8/8/4K3 w - - 0 1", 0},
        {"knight attacked by a pawn, defended", "4k3/4p3/3n4/4P3/8/8/8/4K3 w - - 0 1", 1},
        {"knight attacked by a pawn, undefended", "4k3/8/3n4/4P3/8/8/8/4K3 w - - 0 1", 1},
        {"rook attacked by a knight, defended", "4k3/4p3/3r4/8/4N3/8/8/4K3 w - - 0 1", 1},
        {"queen attacked by a rook, defended", "4k3/4p3/3q4/8/8/8/8/3RK3 w - - 0 1", 1},
        {"pawns are never hung", "4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", 0},
        {"in check, nothing hung", "4k3/8/8/8/8/8/8/4RK2 b - - 0 1", 1},
        {"in check with a hung knight", "4k2R/8/8/3n4/4P3/8/8/5K2 b - - 0 1", 2},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        BuildAttackMaps();
        EXPECT_EQ(CountHungPieces(Black), c.black) << c.what;
        // The count is also stored in HungCount, which must agree with the returned value.
        EXPECT_EQ(HungCount[Black], c.black) << c.what;
    }
}

}  // namespace
