// Move generation proven by perft: leaf counts of the legal-move tree against published
// counts, and a slower walk that checks every node of smaller trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/tables.h"
#include "support/board_setup.h"
#include "support/perft.h"

namespace {

#ifdef TARVIX_SANITIZE
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// Largest published count the suite runs; the sanitizer build runs about 20 times slower.
constexpr std::uint64_t SuiteNodeBudget = Sanitized ? 300'000 : 80'000'000;

std::uint64_t CountLeaves(int depth) {
    bool room = true;
    const std::uint64_t leaves = Perft(depth, 1, room);
    EXPECT_TRUE(room);
    return leaves;
}

// The six positions usually published together, with their counts from depth 1.
struct KnownPosition {
    const char* name;
    const char* fen;
    std::vector<std::uint64_t> counts;
    int depth;            // deepest count tested in Release
    int sanitized_depth;  // under the sanitizers
};

const KnownPosition KnownPositions[] = {
    {"Start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     {20, 400, 8902, 197281, 4865609, 119060324}, 5, 4},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     {48, 2039, 97862, 4085603, 193690690}, 4, 3},
    {"RookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     {14, 191, 2812, 43238, 674624, 11030083}, 6, 4},
    {"PromotionsInCheck", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333, 15833292}, 5, 3},
    {"PromotionToCapture", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {44, 1486, 62379, 2103487, 89941194}, 4, 3},
    {"Middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     {46, 2079, 89890, 3894594, 164075551}, 4, 3},
};

class KnownPerft : public testing::TestWithParam<KnownPosition> {};

TEST_P(KnownPerft, MatchesPublishedCounts) {
    const KnownPosition& position = GetParam();
    SetUpPosition(position.fen);
    const int deepest = Sanitized ? position.sanitized_depth : position.depth;
    for (int depth = 1; depth <= deepest; ++depth) {
        EXPECT_EQ(CountLeaves(depth), position.counts[depth - 1]) << "depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(SixPositions, KnownPerft, testing::ValuesIn(KnownPositions),
                         [](const auto& info) { return std::string(info.param.name); });

// One line of the public suite: a FEN and its "Dn count" operations.
struct SuiteLine {
    int number;
    std::string text;
    std::vector<std::pair<int, std::uint64_t>> counts;
};

std::vector<SuiteLine> ReadSuite() {
    std::vector<SuiteLine> lines;
    std::ifstream in(TARVIX_SHARED_DATA "/perft.epd");
    const std::regex count_pattern(R"(D(\d+)\s+(\d+))");
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const auto operations = text.find(';');
        if (operations == std::string::npos) continue;
        SuiteLine line{number, text, {}};
        const std::string ops = text.substr(operations);
        for (std::sregex_iterator it(ops.begin(), ops.end(), count_pattern), end; it != end; ++it) {
            line.counts.emplace_back(std::stoi((*it)[1]), std::stoull((*it)[2]));
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(PerftSuite, FileIsRead) { EXPECT_GT(ReadSuite().size(), 100u); }

class SuitePerft : public testing::TestWithParam<SuiteLine> {};

TEST_P(SuitePerft, MatchesPublishedCounts) {
    const SuiteLine& line = GetParam();
    SetUpPosition(line.text.c_str());
    for (const auto& [depth, count] : line.counts) {
        if (count > SuiteNodeBudget) continue;
        EXPECT_EQ(CountLeaves(depth), count) << line.text << " at depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(PerftEpd, SuitePerft, testing::ValuesIn(ReadSuite()),
                         [](const auto& info) { return "Line" + std::to_string(info.param.number); });

// ---------------------------------------------------------------------------------------
// The checked walk: every node of a small tree is taken apart.

std::vector<MoveWord> Sorted(std::vector<MoveWord> moves) {
    for (MoveWord& move : moves) move &= MoveIdentityMask;
    std::sort(moves.begin(), moves.end());
    return moves;
}

bool Contains(const std::vector<MoveWord>& sorted, MoveWord move) {
    return std::binary_search(sorted.begin(), sorted.end(), move & MoveIdentityMask);
}

// A two-square king step that MoveFitsPosition accepts without the generator making it:
// castling whose target square is attacked, or a castling word without its flag.
bool AcceptedCastlingShape(MoveWord move, const std::vector<MoveWord>& generated) {
    const int from = SourceOf(move), to = TargetOf(move);
    if (PieceOnSquare[from] != King || (to - from != 2 && from - to != 2)) return false;
    return Contains(generated, move | CastleFlag) ||
           SquareAttackedBy(to, Board.sideToMove ^ 1);
}

// Words a stored move might hold here: the moves of the parent position, variants of this
// position's moves, and the castling words.
std::vector<MoveWord> CandidateWords(const std::vector<MoveWord>& here,
                                     const std::vector<MoveWord>& parent) {
    std::vector<MoveWord> words = parent;
    for (MoveWord move : here) {
        words.push_back(move ^ EnPassantFlag);
        words.push_back(PromotionOf(move) ? move & ~0x7000 : move | (Queen << 12));
        // A king step carrying the castling flag fits by its shape; no list ever holds one.
        if (PieceOnSquare[SourceOf(move)] != King) words.push_back(move | CastleFlag);
    }
    for (MoveWord castle : {WhiteCastleKingSide, WhiteCastleQueenSide, BlackCastleKingSide,
                            BlackCastleQueenSide}) {
        words.push_back(castle);
        words.push_back(castle & ~CastleFlag);
    }
    return words;
}

struct WalkStats {
    std::uint64_t nodes = 0, in_check = 0, castles = 0, en_passant = 0, promotions = 0;
};

std::uint64_t CheckedWalk(int depth, const std::vector<MoveWord>& parent_moves, WalkStats& stats) {
    ++stats.nodes;
    const BoardSnapshot before = TakeSnapshot();
    const char* inconsistency = BoardInconsistency();
    EXPECT_EQ(inconsistency, nullptr) << inconsistency;

    // Captures and quiet moves split the full list without overlap.
    const auto count_before = GenCnt;
    const std::vector<MoveWord> all = GeneratedMoves(GenerateAllMoves);
    EXPECT_EQ(GenCnt - count_before, static_cast<std::int64_t>(all.size()));
    std::vector<MoveWord> split = GeneratedMoves(GenerateCaptureMoves);
    for (MoveWord capture : split) {
        EXPECT_TRUE((capture & (EnPassantFlag | 0x7000)) || PieceOnSquare[TargetOf(capture)] != Empty);
    }
    const std::vector<MoveWord> quiet = GeneratedMoves(GenerateQuietMoves);
    split.insert(split.end(), quiet.begin(), quiet.end());
    const std::vector<MoveWord> sorted_all = Sorted(all);
    EXPECT_EQ(Sorted(split), sorted_all);

    // In check, the evasions are exactly the legal moves; otherwise there are none.
    const std::vector<MoveWord> legal = LegalMoves();
    const int side = Board.sideToMove;
    const bool in_check = SquareAttackedBy(Board.kingSquare[side], side ^ 1);
    const std::vector<MoveWord> evasions = GeneratedMoves(GenerateCheckEvasions);
    if (in_check) {
        ++stats.in_check;
        EXPECT_EQ(Sorted(evasions), Sorted(legal));
    } else {
        EXPECT_TRUE(evasions.empty());
        // Out of check, a move that cannot expose the king is legal without an attack test.
        const std::vector<MoveWord> sorted_legal = Sorted(legal);
        for (MoveWord move : all) {
            if (MayExposeKing(move, Board.kingSquare[side])) continue;
            EXPECT_TRUE(Contains(sorted_legal, move)) << Coordinates(move);
        }
    }

    // The stored-move test accepts exactly the generated moves.
    for (MoveWord word : CandidateWords(all, parent_moves)) {
        const bool generated = Contains(sorted_all, word) && !(word & ~MoveIdentityMask);
        const int fits = MoveFitsPosition(word);
        if (fits && !generated && AcceptedCastlingShape(word, sorted_all)) continue;
        EXPECT_EQ(fits, generated ? 1 : 0) << "word " << std::hex << word;
    }

    // SAN and coordinates of every legal move read back to the same move.
    MoveListBounds[2] = MoveListBounds[1];
    GenerateAllMoves(1);
    RemoveIllegalMoves();
    for (MoveWord move : legal) {
        const auto count = GenCnt;
        FormatMoveSan(move, 1);
        EXPECT_EQ(GenCnt, count);
        const std::string san = SanText;
        EXPECT_EQ(ParsedMove(san.c_str()), move & MoveIdentityMask) << san;
        EXPECT_EQ(ParsedMove(Coordinates(move).c_str()), move & MoveIdentityMask) << Coordinates(move);
    }
    EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");

    // A null move and its take-back.
    if (!in_check) {
        PlayNullMove(side);
        std::uint64_t position_key = 0, pawn_key = 0;
        ComputeHashKeys(position_key, pawn_key);
        EXPECT_EQ(PositionKey, position_key);
        TakeBackNullMove(side ^ 1);
        EXPECT_EQ(SnapshotDifference(before, TakeSnapshot()), "");
    }

    if (depth == 0) return 1;
    std::uint64_t leaves = 0;
    for (MoveWord move : legal) {
        stats.castles += (move & CastleFlag) != 0;
        stats.en_passant += (move & EnPassantFlag) != 0;
        stats.promotions += PromotionOf(move) != 0;
        MoveWord played = move;
        PlayMove(side, played);
        leaves += CheckedWalk(depth - 1, all, stats);
        TakeBackMove(side ^ 1, played);
        const std::string difference = SnapshotDifference(before, TakeSnapshot());
        EXPECT_EQ(difference, "") << "after taking back " << Coordinates(move);
        if (!difference.empty() || testing::Test::HasFailure()) break;
    }
    return leaves;
}

struct WalkCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t leaves;  // 0: no published count at this depth
};

// Small trees rich in checks, castling, en passant and promotions.
const WalkCase WalkCases[] = {
    {"Start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039},
    {"RookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", Sanitized ? 3 : 4,
     Sanitized ? 2812u : 43238u},
    {"PromotionsInCheck", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3,
     9467},
    {"PromotionToCapture", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2, 1486},
    {"Middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 2,
     2079},
    {"EnPassantAtRoot", "rnbqkbnr/pppp1pp1/8/3Pp2p/3Q4/8/PPP1PPPP/RNB1KBNR w KQkq e6 0 1", 2, 1307},
    {"PromotionRace", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3, 9483},
    {"CastlingRooks", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3, 13744},
    {"EnPassantPin", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4, 0},  // counted above to depth 6
    // exd6 would uncover the bishop's diagonal to the king through the pawn it takes.
    {"EnPassantDiscovery", "8/8/4b3/3pP3/8/1K6/8/7k w - d6 0 1", 3, 0},
};

class CheckedPerft : public testing::TestWithParam<WalkCase> {};

TEST_P(CheckedPerft, EveryNodeHolds) {
    const WalkCase& walk = GetParam();
    SetUpPosition(walk.fen);
    WalkStats stats;
    const std::uint64_t leaves = CheckedWalk(walk.depth, {}, stats);
    if (walk.leaves != 0) {
        EXPECT_EQ(leaves, walk.leaves);
    }
    EXPECT_GT(stats.nodes, 100u);
}

INSTANTIATE_TEST_SUITE_P(SmallTrees, CheckedPerft, testing::ValuesIn(WalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckedPerft, TreesExerciseEverySpecialMove) {
    WalkStats stats;
    for (const WalkCase& walk : {WalkCases[1], WalkCases[3]}) {
        SetUpPosition(walk.fen);
        CheckedWalk(2, {}, stats);
    }
    EXPECT_GT(stats.in_check, 10u);
    EXPECT_GT(stats.castles, 2u);
    EXPECT_GT(stats.en_passant, 0u);
    EXPECT_GT(stats.promotions, 10u);
}

}  // namespace
