/*
 * Compares three endgame scoring functions with exact expected scores. Each test walks a table of
 * positions: SetUpPosition loads the FEN into the global Board, and only then is the function
 * called with Board.sideToMove, since the position reaches it through that global state. A
 * mismatch prints the case's label and the loop goes on to the next position.
 */
#include "search/special_endings.h"

#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace {

// Scores are relative to the side to move, so the same men with the other side to move usually
// swap the sign: the first two rook cases expect 640 and -640.
struct EndingCase {
    const char* what;
    const char* fen;
    int score;  // for the side to move
};

TEST(BareKingScore, KingDrivesTheBareKingToTheEdge) {
    const EndingCase cases[] = {
        {"rook, White to move", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 640},
        {"rook, Black to move", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", -640},
        {"two knights keep their score", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 790},
        {"two knights, Black to move", "4k3/8/8/8/8/8/8/1N2K1N1 b - - 0 1", -790},
        {"black queen against the white king", "3qk3/8/8/8/8/8/8/K7 w - - 0 1", -1100 - 84},
        // Too little to mate: a dead draw must score as one.
        {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
        {"lone knight", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 0},
        {"lone bishop, bare side to move", "4k3/8/8/8/8/8/8/2B1K3 b - - 0 1", 0},
    };
    for (const EndingCase& c : cases) {
        SetUpPosition(c.fen);
        // Material leaves out the king, so 0 means a bare king. With two bare kings White is
        // picked, and the expected score is 0.
        const int bare = Board.material[White] == 0 ? White : Black;
        EXPECT_EQ(BareKingScore(Board.sideToMove, bare), c.score) << c.what;
    }
}

// With the white king on d3, the dark bishop earns more for the dark corners (a1 287, h8 241) than
// for the light ones (h1 203, a8 185). The light bishop reverses this: a8 254 against a1 216.
TEST(BishopKnightMateScore, DrivesTheKingToACornerOfTheBishopsColour) {
    const EndingCase cases[] = {
        {"dark bishop, king on a1", "8/8/8/8/8/3K4/8/kNB5 w - - 0 1", 700 + 287},
        {"dark bishop, king on a8", "k7/8/8/8/8/3K4/8/1NB5 w - - 0 1", 700 + 185},
        {"dark bishop, king on h8", "7k/8/8/8/8/3K4/8/1NB5 w - - 0 1", 700 + 241},
        {"dark bishop, king on h1", "8/8/8/8/8/3K4/8/1NB4k w - - 0 1", 700 + 203},
        {"light bishop, king on a1", "8/8/8/8/8/3K4/8/kN1B4 w - - 0 1", 700 + 216},
        {"light bishop, king on a8", "k7/8/8/8/8/3K4/8/1N1B4 w - - 0 1", 700 + 254},
        {"bare side to move", "8/8/8/8/8/3K4/8/kNB5 b - - 0 1", -700 - 287},
        {"winning king outside the centre", "8/8/8/8/8/1K6/8/kNB5 w - - 0 1", 700 + 279},
    };
    for (const EndingCase& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(BishopKnightMateScore(Board.sideToMove, Black), c.score) << c.what;
        // The general function must give the same number for bishop and knight as the direct call.
        // Black is the bare side in each of these cases.
        EXPECT_EQ(BareKingScore(Board.sideToMove, Black), c.score) << c.what;
    }
}

// Pawn e4 needs 4 moves to queen and the king on h3 needs 5 to reach e8: with the pawn to move it
// wins (340), but a defender to move cuts the distance to 4 and draws (0). Colours must mirror:
// Kd6, e6 against Kc8 and Black's Kd3, e3 against Kc1 both give 504 to the pawn's side on move.
TEST(KingPawnKingScore, TheSquareAndTheOpposition) {
    const EndingCase cases[] = {
        {"rook pawn, defender in the square", "2k5/8/8/P7/8/8/8/7K w - - 0 1", 0},
        {"rook pawn, defender to move", "2k5/8/8/P7/8/8/8/7K b - - 0 1", 0},
        {"king behind its pawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0},
        {"king in front on the sixth", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 408},
        {"king in front on the sixth, defender to move", "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -408},
        {"black pawn, defender in opposition", "8/8/8/8/8/3kp3/8/3K4 b - - 0 1", 0},
        {"black pawn, defender off the opposition", "8/8/8/8/8/3kp3/8/2K5 b - - 0 1", 504},
        {"defender on the queening square, opposition", "3k4/8/3KP3/8/8/8/8/8 w - - 0 1", 0},
        {"defender beside the queening square", "2k5/8/3KP3/8/8/8/8/8 w - - 0 1", 504},
        {"defender outside the square, pawn to move", "8/8/8/P7/8/8/7k/K7 w - - 0 1", 388},
        {"defender outside the square, defender to move", "8/8/8/P7/8/8/7k/K7 b - - 0 1", -388},
        {"defender a step from the square, pawn to move", "8/8/8/8/4P3/7k/8/4K3 w - - 0 1", 340},
        {"defender a step from the square, defender to move", "8/8/8/8/4P3/7k/8/4K3 b - - 0 1", 0},
    };
    for (const EndingCase& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(KingPawnKingScore(Board.sideToMove), c.score) << c.what;
    }
}

}  // namespace
