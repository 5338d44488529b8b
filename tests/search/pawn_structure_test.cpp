#include "search/pawn_structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "board/keys.h"
#include "board/tables.h"
#include "eval_test_support.h"

namespace {

// The pawn score of colour in fen at the given phase; searching is the colour whose
// searching-side terms apply.
int PawnScore(const char* fen, int colour, int phase, int searching) {
    SetUpPosition(fen);
    SearchingSide = searching;
    Phase = phase;
    return PawnStructureScore(colour);
}

TEST(PawnStructureScore, NoPawnsScoreNothing) {
    SetUpPosition("4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1");
    PassedPawns[Black] = WeakPawns[Black] = ~SquareSet{0};
    const auto probes = PawnHashProbeCount;
    EXPECT_EQ(PawnStructureScore(Black), 0);
    EXPECT_EQ(PassedPawns[Black], 0u);
    EXPECT_EQ(WeakPawns[Black], 0u);
    EXPECT_EQ(PawnHashProbeCount, probes);
}

TEST(PawnStructureScore, ChainOnTheSecondRank) {
    // Three passers at phase 8 (48 * 8 / 12 each) plus the square bonuses; nothing is weak.
    EXPECT_EQ(PawnScore("4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", White, 8, Black), 15 + 3 * 32);
    EXPECT_EQ(PassedPawns[White], SquareSetOf({A2, B2, C2}));
    EXPECT_EQ(WeakPawns[White], 0u);
    // A black pawn on b4 stops them all, and b2 still has support on both sides.
    EXPECT_EQ(PawnScore("4k3/8/8/8/1p6/8/PPP5/4K3 w - - 0 1", White, 8, Black), 15);
    EXPECT_EQ(PassedPawns[White], 0u);
    EXPECT_EQ(WeakPawns[White], 0u);
}

TEST(PawnStructureScore, BackwardPawns) {
    // e3 is safe, but e4 is attacked twice and never defended: e2 is backward.
    EXPECT_EQ(PawnScore("4k3/8/8/3p1p2/3P1P2/8/4P3/4K3 w - - 0 1", White, 8, Black), 15 - (8 + 8));
    EXPECT_EQ(WeakPawns[White], SquareSetOf({E2}));
    PawnScore("4k3/8/8/p1p5/P1P5/8/1P6/4K3 w - - 0 1", White, 8, Black);
    EXPECT_EQ(WeakPawns[White], SquareSetOf({B2}));
    // The same shape for Black, its backward pawn on its own second rank.
    PawnScore("4k3/1p6/8/p1p5/P1P5/8/8/4K3 b - - 0 1", Black, 8, White);
    EXPECT_EQ(WeakPawns[Black], SquareSetOf({B7}));
    // First test: the square in front is attacked and not defended.
    EXPECT_EQ(PawnScore("4k3/8/8/8/2p5/8/1P6/4K3 w - - 0 1", White, 2, Black), 5 - (2 + 8) - 24);
    EXPECT_EQ(WeakPawns[White], SquareSetOf({B2}));
    // A piece on that square does not protect the pawn; only a pawn there would.
    EXPECT_EQ(PawnScore("4k3/8/8/8/2p5/1n6/1P6/4K3 w - - 0 1", White, 2, Black), 5 - (2 + 8) - 24);
}

TEST(PawnStructureScore, DoubledAndIsolated) {
    // e3 and e4: doubled once, both isolated with the e-file free of black pawns; e4 passes.
    EXPECT_EQ(PawnScore("4k3/p7/8/8/4P3/4P3/8/4K3 w - - 0 1", White, 8, Black),
              6 + 25 + 120 * 8 / 12 - (8 + 8) - 2 * 28);
    EXPECT_EQ(WeakPawns[White], SquareSetOf({E3, E4}));
    EXPECT_EQ(PassedPawns[White], SquareSetOf({E4}));

    // One pawn on the third rank: square bonus, passer bonus at phase 8 and the isolation
    // penalty of its file, smaller when an enemy pawn shares the file (and stops it).
    struct Case {
        const char* fen;
        int score;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/P7/8/4K3 w - - 0 1", -2 + 32 - 22},
        {"4k3/8/8/8/8/1P6/8/4K3 w - - 0 1", -2 + 32 - 24},
        {"4k3/8/8/8/8/2P5/8/4K3 w - - 0 1", -2 + 32 - 26},
        {"4k3/8/8/8/8/3P4/8/4K3 w - - 0 1", 6 + 32 - 28},
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", 6 + 32 - 28},
        {"4k3/8/8/8/8/5P2/8/4K3 w - - 0 1", -2 + 32 - 26},
        {"4k3/8/8/8/8/6P1/8/4K3 w - - 0 1", -2 + 32 - 24},
        {"4k3/8/8/8/8/7P/8/4K3 w - - 0 1", -2 + 32 - 22},
        {"4k3/p7/8/8/8/P7/8/4K3 w - - 0 1", -2 - 8},
        {"4k3/1p6/8/8/8/1P6/8/4K3 w - - 0 1", -2 - 10},
        {"4k3/2p5/8/8/8/2P5/8/4K3 w - - 0 1", -2 - 12},
        {"4k3/3p4/8/8/8/3P4/8/4K3 w - - 0 1", 6 - 14},
    };
    for (const Case& c : cases) EXPECT_EQ(PawnScore(c.fen, White, 8, Black), c.score) << c.fen;
}

TEST(PawnStructureScore, PassedPawnGrowsWithThePhase) {
    const char* fen = "4k3/8/4P3/8/8/8/8/4K3 w - - 0 1";
    const int late = PawnScore(fen, White, 6, Black);
    Phase = 1;  // same pawns, another phase: the stored entry does not apply
    const auto hits = PawnHashHitCount;
    const int early = PawnStructureScore(White);
    EXPECT_EQ(PawnHashHitCount, hits);
    EXPECT_EQ(late - early, 192 * 6 / 12 - 192 * 1 / 12);
    PawnStructureScore(White);
    EXPECT_EQ(PawnHashHitCount, hits + 1);
}

TEST(PawnStructureScore, SearchingSideTermsAreStoredWithTheEntry) {
    // e2 backward, and the rams d4-d5 and f4-f5 count for White while White searches.
    const char* fen = "4k3/8/8/3p1p2/3P1P2/8/4P3/4K3 w - - 0 1";
    EXPECT_EQ(PawnScore(fen, White, 8, White), 15 - 16 - 2 * 10);
    SearchingSide = Black;
    EXPECT_EQ(PawnStructureScore(White), 15 - 16 - 2 * 10);  // served from the table
    ClearPawnHashTables();
    EXPECT_EQ(PawnStructureScore(White), 15 - 16);

    // All eight pawns at home, and the enemy wedge d5, e6, f5 against White.
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    EXPECT_EQ(PawnScore(start, White, 1, White) - PawnScore(start, White, 1, Black), -10);
    const char* wedged = "4k3/8/4p3/3p1p2/8/8/PP6/4K3 w - - 0 1";
    EXPECT_EQ(PawnScore(wedged, White, 8, White) - PawnScore(wedged, White, 8, Black), -10);
}

TEST(PawnStructureScore, TermsRecomputedOnEveryCall) {
    struct Case {
        const char* what;
        const char* with;
        const char* without;
        int colour;
        int difference;
    };
    const Case cases[] = {
        {"pawn on f6 next to a king behind g7", "6k1/8/5P2/8/8/8/8/3QK3 w - - 0 1",
         "6k1/8/5P2/8/8/8/8/3RK3 w - - 0 1", White, 40},
        {"pawn on c6 next to a king behind b7", "1k6/8/2P5/8/8/8/8/3QK3 w - - 0 1",
         "1k6/8/2P5/8/8/8/8/3RK3 w - - 0 1", White, 40},
        {"black pawn on f3 next to a king behind g2", "3qk3/8/8/8/8/5p2/8/6K1 b - - 0 1",
         "3rk3/8/8/8/8/5p2/8/6K1 b - - 0 1", Black, 40},
        {"connected passers against a lone rook", "k6r/8/3PP3/8/8/8/8/4K3 w - - 0 1",
         "4k2r/8/3PP3/8/8/8/8/4K3 w - - 0 1", White, 50},
        {"connected passers against a lone knight", "k5n1/8/3PP3/8/8/8/8/4K3 w - - 0 1",
         "4k1n1/8/3PP3/8/8/8/8/4K3 w - - 0 1", White, 50},
        {"connected passers against a lone bishop", "k4b2/8/3PP3/8/8/8/8/4K3 w - - 0 1",
         "4kb2/8/3PP3/8/8/8/8/4K3 w - - 0 1", White, 0},
        {"blocked centre pawns, counted once", "4k2r/8/8/8/8/3nB3/3PP3/4K3 w - - 0 1",
         "4k2r/8/8/8/8/8/3PP3/4K3 w - - 0 1", White, -48},
        {"passer out of the bare king's square", "8/8/8/P7/8/8/7k/K7 w - - 0 1",
         "8/8/2k5/P7/8/8/8/K7 w - - 0 1", White, 2 * 144},
        {"the bare king to move, a step short of the square", "8/8/8/P7/5k2/8/8/K7 b - - 0 1",
         "8/8/8/P7/4k3/8/8/K7 b - - 0 1", White, 2 * 144},
        {"a piece in front of the centre pawn is no pawn", "4k2r/8/8/8/8/3n4/3P4/4K3 w - - 0 1",
         "4k2r/8/8/8/8/8/3P4/4K3 w - - 0 1", White, -48},
        {"storm against a king on the other wing", "1k1q3r/7r/8/8/PP6/8/8/Q5K1 w - - 0 1",
         "1k1q3r/7r/8/8/PP6/8/8/Q2K4 w - - 0 1", White, 2 * (50 - 40)},
    };
    for (const Case& c : cases) {
        const int with = PawnScore(c.with, c.colour, 4, c.colour ^ 1);
        const int without = PawnScore(c.without, c.colour, 4, c.colour ^ 1);
        EXPECT_EQ(with - without, c.difference) << c.what;
    }
}

TEST(PawnStructureScore, PawnContact) {
    // e4 attacks a black pawn on d5 and guards its own passer on f5.
    EXPECT_EQ(PawnScore("4k3/8/8/3p1P2/4P3/8/8/4K3 w - - 0 1", White, 4, Black),
              25 + 12 + 144 * 4 / 12 - 18);
    EXPECT_EQ(PassedPawns[White], SquareSetOf({F5}));
}

TEST(PawnStructureScore, PawnsSetUpOnTheirLastRank) {
    EXPECT_EQ(PawnScore("4P3/8/8/8/8/8/8/p3K2k w - - 0 1", White, 8, Black), -28);
    EXPECT_EQ(WeakPawns[White], SquareSetOf({E8}));
    EXPECT_EQ(PawnScore("4P3/8/8/8/8/8/8/p3K2k w - - 0 1", Black, 8, White), -22);
    EXPECT_EQ(WeakPawns[Black], SquareSetOf({A1}));
}

// The hashed pawn terms worked out pawn by pawn, as the rules read, for the whole-set
// version to be checked against. The searching side's terms are left out (the callers let
// the other colour search).
struct PawnTerms {
    int score;
    SquareSet passed;
    SquareSet weak;
};

PawnTerms PawnTermsPawnByPawn(int colour) {
    constexpr int SquareBonusFromTop[64] = {
        0,  0,  0,  0,   0,   0,  0,  0,  4,  8,  12, 16, 16, 12, 4,  4,
        4,  8,  12, 16,  16,  12, 4,  4,  2,  2,  12, 16, 16, 12, 2,  2,
        0,  0,  0,  25,  25,  0,  0,  0,  -2, -2, -2, 6,  6,  -2, -2, -2,
        5,  5,  5,  -10, -10, 5,  5,  5,  0,  0,  0,  0,  0,  0,  0,  0,
    };
    constexpr int IsolatedWithEnemy[8] = {8, 10, 12, 14, 14, 12, 10, 8};
    constexpr int IsolatedOpen[8] = {22, 24, 26, 28, 28, 26, 24, 22};
    const int enemy = colour ^ 1;
    const SquareSet own = Board.pieceSets[colour][Pawn];
    const SquareSet theirs = Board.pieceSets[enemy][Pawn];
    const int ahead = colour == White ? 8 : -8;
    const auto outnumbered = [&](int square, int file) {
        if (own & PassedPawnZone[enemy][square] & ~FileMask[file]) return false;
        const int attackers = PopCount64(theirs & EmptyBoardAttacks[PawnAttackRow[colour]][square]);
        const int defenders = PopCount64(own & EmptyBoardAttacks[PawnAttackRow[enemy]][square]);
        return defenders < attackers;
    };
    PawnTerms terms = {0, 0, 0};
    for (int sq = 0; sq < 64; ++sq) {
        if (!(own & SquareBit[sq])) continue;
        const int file = FileOf(sq), rank = RankOf(sq);
        terms.score += SquareBonusFromTop[colour == White ? sq ^ 56 : sq];
        const int lastOfFile = MakeSquare(file, colour == White ? 7 : 0);
        if (!(theirs & PassedPawnZone[colour][sq]) && !(own & PathTable[sq][lastOfFile])) {
            terms.passed |= SquareBit[sq];
            terms.score += PassedPawnRankBonus[colour][rank] * Phase / 12;
        }
        bool weak = false;
        if (sq != lastOfFile) {
            const int front = sq + ahead;
            weak = !((own | theirs) & SquareBit[front]) && outnumbered(front, file);
            const bool onStartRank = rank == (colour == White ? 1 : 6);
            if (!weak && onStartRank) weak = outnumbered(sq + 2 * ahead, file);
        }
        if (weak) {
            terms.score -= Phase + 8;
            terms.weak |= SquareBit[sq];
        }
        const SquareSet hits = EmptyBoardAttacks[PawnAttackRow[colour]][sq];
        if ((hits & theirs) && (hits & own)) terms.score -= 18;
    }
    for (int file = 0; file < 8; ++file) {
        const int count = PopCount64(own & FileMask[file]);
        if (count > 1) terms.score -= Phase + 8;
        if (count >= 1 && !(own & NeighbourFiles[file])) {
            terms.weak |= own & FileMask[file];
            terms.score -=
                count * ((theirs & FileMask[file]) ? IsolatedWithEnemy[file] : IsolatedOpen[file]);
        }
    }
    return terms;
}

// A FEN with up to eight pawns a side scattered over the board, first and last ranks
// included, and the two kings on free squares.
std::string RandomPawnPosition(std::mt19937& random) {
    char board[64];
    std::fill(std::begin(board), std::end(board), '.');
    int pawns[2] = {0, 0};
    for (int sq = 0; sq < 64; ++sq) {
        const unsigned roll = random() % 16;
        const int colour = roll < 3 ? White : roll < 6 ? Black : -1;
        if (colour >= 0 && pawns[colour] < 8) {
            board[sq] = colour == White ? 'P' : 'p';
            ++pawns[colour];
        }
    }
    for (const char king : {'K', 'k'}) {
        int sq;
        do sq = static_cast<int>(random() % 64);
        while (board[sq] != '.');
        board[sq] = king;
    }
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int gap = 0;
        for (int file = 0; file < 8; ++file) {
            const char man = board[MakeSquare(file, rank)];
            if (man == '.') {
                ++gap;
                continue;
            }
            if (gap) fen += static_cast<char>('0' + gap);
            gap = 0;
            fen += man;
        }
        if (gap) fen += static_cast<char>('0' + gap);
        if (rank) fen += '/';
    }
    return fen + " w - - 0 1";
}

TEST(PawnStructureScore, AgreesWithThePawnByPawnRulesOnRandomPawns) {
    std::mt19937 random(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string fen = RandomPawnPosition(random);
        for (int colour : {White, Black}) {
            SetUpPosition(fen);
            SearchingSide = colour ^ 1;
            Phase = static_cast<int>(random() % 9);
            if (!Board.pieceSets[colour][Pawn]) continue;
            const PawnTerms expected = PawnTermsPawnByPawn(colour);
            PawnStructureScore(colour);
            const PawnHashEntry& entry = PawnHashTable[colour][PawnKey & PawnHashIndexMask];
            SCOPED_TRACE(fen + (colour == White ? ", White" : ", Black"));
            ASSERT_EQ(entry.score, expected.score);
            ASSERT_EQ(entry.passedPawns, expected.passed);
            ASSERT_EQ(entry.weakPawns, expected.weak);
            ASSERT_EQ(PassedPawns[colour], expected.passed);
            ASSERT_EQ(WeakPawns[colour], expected.weak);
        }
    }
}

}  // namespace
