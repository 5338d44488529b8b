/*
 * Checks PositionScore stage by stage: the immediate return for mate windows, the special endings,
 * two lazy exits, the full sum of terms and the rules applied after it. Full scores are compared
 * with a sum rebuilt from the term routines, while counters such as PositionsScored and
 * PawnHashProbeCount show how far a call went. Scores are from the view of the side to move. The
 * lazy margins are global and can grow with each evaluation, so tests that score repeatedly reset
 * them in between. The last test covers the separate draw rule.
 */
#include "search/evaluation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "board/history.h"
#include "eval_test_support.h"
#include "search/king_safety.h"
#include "search/piece_terms.h"
#include "search/search_state.h"
#include "search/special_endings.h"

namespace {

// With the window fully open neither lazy exit can apply, so the call runs as far as the position
// allows.
int FullWindowScore() {
    return PositionScore(-InfiniteScore, InfiniteScore);
}

// Negative when the side to move is behind, like the scores it is compared with.
int Balance() {
    const int side = Board.sideToMove;
    return Board.material[side] - Board.material[side ^ 1];
}

// The full evaluation rebuilt from its term routines, without the trapped-bishop and
// seventh-rank terms and without the tail rules.
int SumOfTerms() {
    const int side = Board.sideToMove;
    const int other = side ^ 1;
    // The order matters from here on: phase and piece data come first, then the pawn terms for
    // both colours, then the attack maps, and the pins last before the piece terms that read them.
    Phase = PhaseFromMaterial();
    RefreshMinorMajorPieces();
    int score = Balance();
    score += DevelopmentScore(side) - DevelopmentScore(other);
    score += PawnStructureScore(side) - PawnStructureScore(other);
    score += KingTermsScore(side) - KingTermsScore(other);
    BuildAttackMaps();
    // Each hung piece costs its owner 20: with two against one, the side to move loses 20.
    score -= 20 * (CountHungPieces(side) - CountHungPieces(other));
    CollectPinnedPieces(PinnedSet);
    score += KnightTermsScore(side) - KnightTermsScore(other);
    score += BishopTermsScore(side) - BishopTermsScore(other);
    score += RookTermsScore(side) - RookTermsScore(other);
    score += QueenTermsScore(side) - QueenTermsScore(other);
    return score;
}

// Evaluations raise these margins, so without a reset an earlier call could decide whether a later
// one takes a lazy exit.
void ResetMargins() {
    Lazy = {150, 150};
    MaxPosnScore = {150, 150};
}

// White to move with level material and all pieces on the board, so the balance is 0 and the phase
// is low enough for the first lazy exit.
constexpr const char* Middlegame =
    "r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1 w - - 0 8";

// A window wholly beyond the mate threshold gets the bare material back: White is 850 up, so Black
// to move sees -850. The comparison is strict, as a lower bound of exactly MateThreshold already
// goes on to the evaluation.
TEST(PositionScore, MateBandReturnsTheMaterialAtOnce) {
    SetUpPosition("4k3/8/8/8/8/8/PPP5/R3K3 b - - 0 1");
    const auto scored = PositionsScored;
    // A planted phase that survives both calls shows that they return before the phase is worked
    // out again.
    const int phase = Phase = 3;
    EXPECT_EQ(PositionScore(MateThreshold + 1, InfiniteScore), -850);
    EXPECT_EQ(PositionScore(-InfiniteScore, -MateThreshold - 1), -850);
    EXPECT_EQ(PositionsScored, scored);
    EXPECT_EQ(Phase, phase);
    PositionScore(MateThreshold, InfiniteScore);
    EXPECT_EQ(PositionsScored, scored + 1);
}

// These endings return their own score before the counter of scored positions moves. The sign
// follows the side to move: the bare king to move against a rook sees -640.
TEST(PositionScore, SpecialEndingsDecideBeforeAnyTerm) {
    struct Case {
        const char* what;
        const char* fen;
        int score;
        bool special;
    };
    const Case cases[] = {
        {"king and pawn", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 408, true},
        {"king and pawn, drawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, true},
        {"bare king against a rook", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", -640, true},
        {"bare white king", "3qk3/8/8/8/8/8/8/K7 w - - 0 1", -1184, true},
        {"two knights against a bare king", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 790, true},
        {"bare kings", "4k3/8/8/8/8/8/8/4K3 b - - 0 1", 0, true},
        {"lone bishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0, true},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        const auto scored = PositionsScored;
        EXPECT_EQ(FullWindowScore(), c.score) << c.what;
        EXPECT_EQ(PositionsScored, scored) << c.what;
    }
    // Pawns against a bare king, or two pawns, go through the normal evaluation.
    for (const char* fen : {"4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", "4k3/8/8/8/8/8/PP6/4K3 b - - 0 1",
                            "4k3/3p4/8/8/8/8/8/R3K3 w - - 0 1"}) {
        SetUpPosition(fen);
        const auto scored = PositionsScored;
        FullWindowScore();
        EXPECT_EQ(PositionsScored, scored + 1) << fen;
    }
}

// A side ahead without pawns gets 0 if its pieces cannot force a win, whoever is to move. A rook
// is enough to keep the score, a bishop or two knights are not. Two knights thus score 0 against a
// pawn, though the special endings give them 790 against a bare king.
TEST(PositionScore, MaterialThatCannotWinScoresZero) {
    struct Case {
        const char* what;
        const char* fen;
        bool zero;
    };
    const Case cases[] = {
        {"two knights against a pawn", "4k3/4p3/8/8/8/8/8/1N2K1N1 w - - 0 1", true},
        {"two knights against a pawn, other side to move", "4k3/4p3/8/8/8/8/8/1N2K1N1 b - - 0 1",
         true},
        {"rook against a pawn", "4k3/4p3/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"bishop against a pawn", "4k3/4p3/8/8/8/8/8/2B1K3 w - - 0 1", true},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        const int score = FullWindowScore();
        if (c.zero)
            EXPECT_EQ(score, 0) << c.what;
        else
            EXPECT_GT(score, 0) << c.what;
    }
}

TEST(PositionScore, FullPathAddsEveryTerm) {
    for (const char* fen :
         {Middlegame, "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4",
          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}) {
        SetUpPosition(fen);
        const int expected = SumOfTerms();
        ResetMargins();
        // This counter moves only for calls that get past both lazy exits, so it confirms that the
        // matching score did not come from a shortcut.
        const auto full = PositionsFullyScored;
        EXPECT_EQ(FullWindowScore(), expected) << fen;
        EXPECT_EQ(PositionsFullyScored, full + 1) << fen;
    }
}

TEST(PositionScore, APositionScoredAgainScoresAsAfresh) {
    // Scored once with each engine colour and then again: every score is the sum of the
    // terms for that colour, whatever was scored before. The engine's colour changes the
    // piece terms (a missing queen) as well as the king terms.
    for (const char* fen :
         {Middlegame, "r3k2r/p1pp1pb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
          "rnb1kbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNB1KBNR w KQkq - 0 3"}) {
        SetUpPosition(fen);
        // The position is set up once, outside this loop, and only that clears the pawn tables.
        // Later rounds therefore run with tables filled for the other engine colour as well.
        for (int computer : {Black, White, Black, White}) {
            ComputerSide = computer;
            const int expected = SumOfTerms();
            ResetMargins();
            EXPECT_EQ(FullWindowScore(), expected) << fen << " engine " << computer;
        }
    }
}

// A bishop is trapped only if the pawn shutting it in is defended: b6 backed by c7 costs 250, b6
// alone costs nothing. Two heavy pieces on the seventh earn 30, provided the enemy king is on its
// back rank or an enemy pawn stands on the seventh.
TEST(PositionScore, TrappedBishopsAndHeavyPiecesOnTheSeventh) {
    struct Case {
        const char* what;
        const char* fen;
        int extra;  // beyond the sum of the term routines, for the side to move
    };
    const Case cases[] = {
        {"bishop on a7 cut off by b6", "5k2/B1p5/1p6/8/8/8/PPP5/4K3 w - - 0 1", -250},
        {"both corners", "5k2/B1p2p1B/1p4p1/8/8/8/PPP5/4K3 w - - 0 1", -500},
        {"seen by the other side", "5k2/B1p5/1p6/8/8/8/PPP5/4K3 b - - 0 1", 250},
        {"the pawn can be taken", "5k2/B7/1p6/8/8/8/PPP5/4K3 w - - 0 1", 0},
        {"black bishop on h2 cut off by g3", "4k3/ppp5/8/8/8/6P1/5P1b/4K3 b - - 0 1", -250},
        {"rook and queen on the seventh", "5k2/RQ6/8/8/8/8/PPP5/4K3 w - - 0 1", 30},
        {"one rook on the seventh", "5k2/R7/8/8/8/8/PPP5/4K3 w - - 0 1", 0},
        {"two rooks, king off the back rank", "8/RR3k2/8/8/8/8/PPP5/4K3 w - - 0 1", 0},
        {"two rooks and a pawn to attack", "8/RR3kp1/8/8/8/8/PPP5/4K3 w - - 0 1", 30},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        const int sum = SumOfTerms();
        ResetMargins();
        // Subtracting the rebuilt sum leaves just what PositionScore adds outside the term
        // routines.
        EXPECT_EQ(FullWindowScore() - sum, c.extra) << c.what;
    }
}

TEST(PositionScore, OppositeColouredBishopsHalveTheScore) {
    // Light bishop for White, dark for Black; Black to move and behind.
    SetUpPosition("4k3/2b2ppp/8/8/8/8/4PPPP/3B2K1 b - - 0 1");
    // Phase rises as material leaves the board, so this makes sure the position counts as an
    // ending before the halving is tested.
    ASSERT_GE(Phase, 6);
    int sum = SumOfTerms();
    ResetMargins();
    // Division truncates toward zero, which matters for the negative score here: -75 would become
    // -37, where a right shift would give -38.
    EXPECT_EQ(FullWindowScore(), sum / 2);
    SetUpPosition("4k3/2b2ppp/8/8/8/8/4PPPP/2B3K1 b - - 0 1");
    sum = SumOfTerms();
    ResetMargins();
    EXPECT_EQ(FullWindowScore(), sum) << "bishops on one colour";
    // The bishops are again on opposite colours, but White's extra knight must switch the halving
    // off.
    SetUpPosition("4k3/2b2ppp/8/8/8/8/4PPPP/3B2KN w - - 0 1");
    sum = SumOfTerms();
    ResetMargins();
    EXPECT_EQ(FullWindowScore(), sum) << "a knight beside the bishop";
}

// For the side ahead a traded piece is worth 4 points and a traded pawn costs 8; the side behind
// sees the opposite signs, and with level material nothing changes.
TEST(PositionScore, TradeDownHelpsTheSideThatIsAhead) {
    struct Case {
        const char* fen;
        int perPiece;  // change per piece traded since the search began
        int perPawn;   // change per pawn traded
    };
    const Case cases[] = {
        {"r3k3/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQq - 0 1", 4, -8},
        {"r3k3/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQq - 0 1", -4, 8},
        {"rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/RN1QKBNR w KQkq - 0 1", 0, 0},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        const std::int16_t pieces = RootPieceCount;
        const std::int16_t pawns = RootPawnCount;
        const int base = FullWindowScore();
        ResetMargins();
        // Raising the root count by one makes the unchanged board look as if one piece had been
        // traded since the search began.
        RootPieceCount = pieces + 1;
        EXPECT_EQ(FullWindowScore() - base, c.perPiece) << c.fen;
        ResetMargins();
        // Put back before the pawn count is raised, so that the second difference shows the pawn
        // alone.
        RootPieceCount = pieces;
        RootPawnCount = pawns + 1;
        EXPECT_EQ(FullWindowScore() - base, c.perPawn) << c.fen;
        RootPawnCount = pawns;
    }
}

// Whether a call reached the cheap terms is seen in the pawn-table probes.
bool ReachedCheapTerms(int alpha, int beta) {
    const auto probes = PawnHashProbeCount;
    PositionScore(alpha, beta);
    return PawnHashProbeCount != probes;
}

// The lower bound is tested with the mover's margin and the upper bound with the opponent's. With
// a balance of 0, a lower bound of 150 is still evaluated and 151 is not; an upper bound of -300
// is evaluated and -301 is not.
TEST(PositionScore, FirstLazyExitUsesEachSidesMarginExactly) {
    SetUpPosition(Middlegame);
    const int balance = Balance();
    ASSERT_LE(Phase, 6);
    MaxPosnScore = {150, 300};  // White, the side to move, and Black
    EXPECT_TRUE(ReachedCheapTerms(balance + 150, InfiniteScore));
    // Set again before every call, because a call that goes on to the terms may have raised the
    // mover's margin.
    MaxPosnScore = {150, 300};
    EXPECT_FALSE(ReachedCheapTerms(balance + 151, InfiniteScore));
    MaxPosnScore = {150, 300};
    EXPECT_TRUE(ReachedCheapTerms(-InfiniteScore, balance - 300));
    MaxPosnScore = {150, 300};
    EXPECT_FALSE(ReachedCheapTerms(-InfiniteScore, balance - 301));
}

// Above phase 6 the first exit is switched off. Zero margins and a window at 9000 would otherwise
// end each call there, as they still do in the queen ending at phase 6.
TEST(PositionScore, FirstLazyExitNeverWithLittleMaterial) {
    struct Case {
        const char* fen;
        int phase;
    };
    const Case cases[] = {
        {"4k3/4p3/8/8/8/8/r7/R3K3 w - - 0 1", 7},
        {"4k3/4p3/8/8/8/8/8/R3K3 w - - 0 1", 8},
        {"3qk3/4p3/8/8/8/8/4P3/3QK3 w - - 0 1", 6},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        ASSERT_EQ(Phase, c.phase);
        MaxPosnScore = {0, 0};
        EXPECT_EQ(ReachedCheapTerms(9000, 9001), c.phase > 6) << c.fen;
    }
}

TEST(PositionScore, SecondLazyExitUsesTheMoversMarginOnBothSides) {
    SetUpPosition(Middlegame);
    const int side = Board.sideToMove;
    // With no margin at all, every window the score misses ends at the second exit.
    auto cheapScore = [&] {
        // The huge first margin keeps the first exit from firing, and the zero second margin makes
        // the next exit return the cheap score itself.
        MaxPosnScore = {30000, 30000};
        Lazy = {0, 0};
        return PositionScore(9000, 9001);
    };
    const int cheap = cheapScore();
    auto fullyScored = [&](int alpha, int beta) {
        MaxPosnScore = {30000, 30000};
        Lazy = {0, 0};
        // Unlike the first exit, this one uses the mover's margin for both bounds. With 40, a
        // lower bound 40 above the cheap score is still fully evaluated and one 41 above is not;
        // if the 5000 were used for the upper bound, the last check would fail.
        Lazy[side] = 40;
        Lazy[side ^ 1] = 5000;  // never looked at
        const auto full = PositionsFullyScored;
        PositionScore(alpha, beta);
        return PositionsFullyScored != full;
    };
    EXPECT_TRUE(fullyScored(cheap + 40, InfiniteScore));
    EXPECT_FALSE(fullyScored(cheap + 41, InfiniteScore));
    EXPECT_TRUE(fullyScored(-InfiniteScore, cheap - 40));
    EXPECT_FALSE(fullyScored(-InfiniteScore, cheap - 41));
}

// Starting at -1000, any ordinary positional score raises the mover's margins, while Black's must
// stay as they were. Starting at 10000, nothing reaches them and they must not shrink.
TEST(PositionScore, MarginsOnlyGrowAndOnlyForTheSideToMove) {
    SetUpPosition(Middlegame);
    Lazy = {-1000, -1000};
    MaxPosnScore = {-1000, -1000};
    FullWindowScore();
    EXPECT_GT(Lazy[White], -1000);
    EXPECT_GT(MaxPosnScore[White], -1000);
    EXPECT_EQ(Lazy[Black], -1000);
    EXPECT_EQ(MaxPosnScore[Black], -1000);
    Lazy = {10000, 10000};
    MaxPosnScore = {10000, 10000};
    FullWindowScore();
    EXPECT_EQ(Lazy[White], 10000);
    EXPECT_EQ(MaxPosnScore[White], 10000);
}

// No score is compared: the evaluation only has to complete with a phase below 0, once for each
// side to move.
TEST(PositionScore, PromotedPiecesBeyondTheOpeningPhase) {
    // So much material that the phase formula falls below 0.
    SetUpPosition("qqqqk3/qqqq4/8/8/8/8/QQQQ4/QQQQK3 w - - 0 1");
    ASSERT_LT(Phase, 0);
    FullWindowScore();
    SetUpPosition("qqqqk3/qqqq4/8/8/8/8/QQQQ4/QQQQK3 b - - 0 1");
    FullWindowScore();
}

// A position and its colour-flipped twin score the same for the side to move, once the
// engine and the searching side are the side to move in both.
std::string MirroredFen(const std::string& fen) {
    // Only the first four fields are read, and fen must hold all of them; the move counters are
    // replaced by "0 1" at the end.
    std::string fields[4];
    std::size_t at = 0;
    for (std::string& field : fields) {
        const std::size_t end = fen.find(' ', at);
        field = fen.substr(at, end - at);
        // The last field may have no space after it; parking the position at the end of the text
        // keeps the next substr within range.
        at = end == std::string::npos ? fen.size() : end + 1;
    }
    auto swapCase = [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c))
                                                           : char(std::toupper(c));
    };
    std::string rows[8];
    std::size_t start = 0;
    for (std::string& row : rows) {
        // The eighth row has no slash after it, so find gives npos and substr simply takes what is
        // left.
        const std::size_t end = fields[0].find('/', start);
        row = fields[0].substr(start, end - start);
        start = end + 1;
    }
    std::string placement;
    // Rows are written in reverse and letters change case, while the files keep their order.
    // White's back row RNBQKBNR, last in the text, thus comes out first as rnbqkbnr.
    for (int i = 7; i >= 0; --i) {
        for (char c : rows[i])
            placement += std::isalpha(static_cast<unsigned char>(c)) ? swapCase(c) : c;
        if (i) placement += '/';
    }
    const std::string side = fields[1] == "w" ? "b" : "w";
    std::string castling;
    // Going through the letters in this fixed order keeps the field in standard FEN order: "KQ"
    // becomes "kq", and "KQkq" stays as it is.
    for (char c : std::string("KQkq"))
        if (fields[2].find(swapCase(c)) != std::string::npos) castling += c;
    if (castling.empty()) castling = "-";
    std::string ep = fields[3];
    // The file stays and only the rank flips, so e3 becomes e6.
    if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
    return placement + " " + side + " " + castling + " " + ep + " 0 1";
}

int ScoreAsEngineToMove(const std::string& fen) {
    SetUpPosition(fen);
    // SetUpPosition makes Black the engine in every position. Terms that depend on the engine's
    // colour would then treat a position and its twin differently, so both sides are tied to the
    // mover here.
    ComputerSide = SearchingSide = Board.sideToMove;
    return FullWindowScore();
}

TEST(PositionScore, ColourMirroredTwinsScoreTheSame) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        Middlegame,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "2rq1rk1/pb1nbppp/1p2pn2/2ppN3/3P1B2/2PBP3/PP1N1PPP/R2Q1RK1 w - - 0 10",
        "2kr3r/ppp2ppp/2n1bn2/2bqp3/4P3/2NP1N2/PPPBBPPP/R2Q1RK1 b - - 0 9",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "6k1/B1p2ppp/1p6/8/3Q4/2q5/5PPP/R5K1 w - - 0 1",
        "r1b2rk1/pp1nqppp/2p1p3/3pP3/2PP4/P1N2N2/1PQ2PPP/R3KB1R b KQ - 0 11",
    };
    for (const char* fen : fens) {
        const std::string twin = MirroredFen(fen);
        EXPECT_EQ(ScoreAsEngineToMove(fen), ScoreAsEngineToMove(twin)) << fen << "\n" << twin;
    }
}

// More than 100 quiet plies draw by themselves: 101 do, 100 do not. Insufficient material needs
// more than 4 quiet plies, so bare kings are a draw at 5 but not at 4. Bishops all on one colour
// draw against a bare king or a single knight, but not against two knights.
TEST(DrawByRuleOrMaterial, FiftyMovesAndInsufficientMaterial) {
    struct Case {
        const char* what;
        const char* fen;
        int quietPlies;
        int draw;
    };
    const Case cases[] = {
        {"bare kings right after a capture", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 4, 0},
        {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 5, 1},
        {"fifty moves with pawns", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", 101, 1},
        {"a hundred plies with pawns", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", 100, 0},
        {"bishop against knight", "4k3/8/8/8/3n4/8/8/2B1K3 w - - 0 1", 5, 1},
        {"two knights against two knights", "1n2k1n1/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 5, 1},
        {"bishops of one colour against two knights", "1n2k1n1/8/8/8/8/8/1B6/2B1K3 w - - 0 1", 5,
         0},
        {"bishops of one colour against a bare king", "4k3/8/8/8/8/8/1B6/2B1K3 w - - 0 1", 5, 1},
        {"bishops of one colour against a knight", "4k3/8/8/3n4/8/8/1B6/2B1K3 w - - 0 1", 5, 1},
        {"black bishops on both colours", "2b1kb2/8/8/8/8/8/8/4K3 w - - 0 1", 5, 0},
        {"black bishops on one colour", "2b1k3/1b6/8/8/8/8/8/4K3 w - - 0 1", 5, 1},
        {"bishops on both colours", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 5, 0},
        {"rook against a bare king", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5, 0},
        {"knight against a rook", "4k3/8/8/3r4/8/8/8/1N2K3 w - - 0 1", 5, 0},
        {"a pawn is enough", "4k3/8/8/8/8/8/P7/4K3 w - - 0 1", 5, 0},
    };
    // SetUpPosition does not put these two globals back, so they are saved here and restored after
    // the loop.
    const int savedPly = GamePly;
    const int savedIrreversible = LastIrreversiblePly;
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        LastIrreversiblePly = 10;
        // No moves are played; the distance between the two plies alone stands for the quiet
        // stretch. Starting from 10 shows that the difference counts and not GamePly itself.
        GamePly = 10 + c.quietPlies;
        EXPECT_EQ(DrawByRuleOrMaterial(), c.draw) << c.what;
    }
    GamePly = savedPly;
    LastIrreversiblePly = savedIrreversible;
}

}  // namespace
