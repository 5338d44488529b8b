#include "search/move_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "board/board.h"
#include "search/search_positions.h"

namespace {

constexpr int Ply = 2;

struct Offer {
    MoveWord move;
    int score;
};

// Every move PickNextMove offers at Ply until it runs out.
std::vector<Offer> OffersOfStagedPicker() {
    std::vector<Offer> offers;
    PickStageAtPly[Ply] = PickStart;
    MoveEntry* entry = nullptr;
    while (PickNextMove(&entry, Ply)) {
        offers.push_back({entry->move & MoveIdentityMask, entry->score});
        if (offers.size() > 400) break;  // a picker that never ends
    }
    return offers;
}

std::vector<MoveWord> MovesOf(const std::vector<Offer>& offers) {
    std::vector<MoveWord> moves;
    for (const Offer& offer : offers) moves.push_back(offer.move);
    return moves;
}

TEST(BringBestToFront, EqualScoresFavourTheEntryNearestTheCursor) {
    // Scores 5, 10, 5, 10 come out from list positions 2, 4, 3, 1: each swap moves the
    // displaced entry into the chosen entry's place.
    const int scores[] = {5, 10, 5, 10};
    for (int i = 0; i < 4; ++i) MoveStack[i] = {i + 1, scores[i]};
    std::vector<MoveWord> order;
    for (int cursor = 0; cursor < 4; ++cursor) {
        BringBestToFront(cursor, 4);
        order.push_back(MoveStack[cursor].move);
    }
    EXPECT_EQ(order, (std::vector<MoveWord>{2, 4, 3, 1}));
}

TEST(BringBestToFront, SelectsAsAPlainScanForTheFirstBest) {
    // Lists of every length up to 41 with many equal scores, each selected to its end and
    // compared entry by entry with the plain scan that takes the first highest score; once
    // by fresh scans alone, once passing on the best entry each pick tells the next.
    std::mt19937 random(7);
    for (const bool chained : {false, true}) {
        for (int trial = 0; trial < 2000; ++trial) {
            const int length = 1 + trial % 41;
            std::vector<MoveEntry> expected(length);
            for (int i = 0; i < length; ++i) {
                expected[i] = {i + 1, static_cast<int>(random() % 7) - 3};
                MoveStack[i] = expected[i];
            }
            int knownBest = UnknownBest;
            for (int cursor = 0; cursor < length; ++cursor) {
                int best = cursor;
                for (int i = cursor + 1; i < length; ++i)
                    if (expected[i].score > expected[best].score) best = i;
                std::swap(expected[cursor], expected[best]);
                if (chained)
                    knownBest = BringBestToFront(cursor, length, knownBest);
                else
                    BringBestToFront(cursor, length);
                ASSERT_EQ(MoveStack[cursor].move, expected[cursor].move)
                    << "trial " << trial << (chained ? " chained" : "");
            }
        }
    }
}

TEST(PickNextMove, StagesComeInOrderAndNoMoveTwice) {
    SetUpSearchPosition("4k3/8/8/3r4/4P3/5N2/8/4K2R w K - 0 1");
    const MoveWord hashMove = MakeMove(F3, G5);
    const MoveWord killer = MakeMove(H1, H5);
    HashMoveAtPly[Ply] = hashMove;
    KillerA[Ply] = killer;
    KillerB[Ply] = MakeMove(A1, A2);  // nothing stands on a1: never offered
    HistoryScore[White][MakeMove(H1, H2) & FromToMask] = 1000;
    const std::vector<MoveWord> all = MovesGeneratedAt(Ply);

    const std::vector<Offer> offers = OffersOfStagedPicker();
    ASSERT_GE(offers.size(), 5u);
    EXPECT_EQ(offers[0].move, hashMove);
    EXPECT_EQ(offers[1].move, MakeMove(E4, D5));
    EXPECT_EQ(offers[1].score, 12 * 550 + 550);  // an undefended rook taken by a pawn
    EXPECT_EQ(offers[2].move, killer);
    EXPECT_EQ(offers[3].move, MakeMove(H1, H2));   // history first
    EXPECT_EQ(offers[4].move, WhiteCastleKingSide);  // then castling's bonus
    EXPECT_EQ(offers[4].score, 500);
    for (std::size_t i = 4; i + 1 < offers.size(); ++i)
        EXPECT_GE(offers[i].score, offers[i + 1].score) << i;

    // Every generated move exactly once.
    std::vector<MoveWord> offered = MovesOf(offers);
    std::vector<MoveWord> generated = all;
    std::sort(offered.begin(), offered.end());
    std::sort(generated.begin(), generated.end());
    EXPECT_EQ(offered, generated);
    EXPECT_EQ(PickStageAtPly[Ply], PickNextQuiet);
}

TEST(PickNextMove, KillersThatCaptureOrEqualTheHashMove) {
    SetUpSearchPosition("4k3/8/8/3r4/4P3/5N2/8/4K2R w K - 0 1");
    const MoveWord capture = MakeMove(E4, D5);
    const MoveWord hashMove = MakeMove(F3, G5);
    HashMoveAtPly[Ply] = hashMove;
    KillerA[Ply] = capture;   // fits, so it is offered again as a killer
    KillerB[Ply] = hashMove;  // never offered as a killer
    const std::vector<MoveWord> moves = MovesOf(OffersOfStagedPicker());
    EXPECT_EQ(std::count(moves.begin(), moves.end(), capture), 2);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), hashMove), 1);
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[2], capture);
}

TEST(PickNextMove, HashMoveOfAnotherPositionIsNotOffered) {
    SetUpSearchPosition("4k3/8/8/3r4/4P3/5N2/8/4K2R w K - 0 1");
    HashMoveAtPly[Ply] = MakeMove(B1, C3);  // no knight on b1
    const std::vector<Offer> offers = OffersOfStagedPicker();
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers[0].move, MakeMove(E4, D5));
    EXPECT_EQ(offers.size(), MovesGeneratedAt(Ply).size());
}

TEST(PickNextMove, NoQuietMoveEndsAfterTheCaptures) {
    // White's men can only capture: the king is walled in by its own men.
    SetUpSearchPosition("7k/8/8/8/8/pp6/PPp5/KB6 w - - 0 1");
    const std::vector<Offer> offers = OffersOfStagedPicker();
    EXPECT_EQ(offers.size(), 3u);
    EXPECT_EQ(PickStageAtPly[Ply], PickNextQuiet);
    MoveEntry* entry = nullptr;
    EXPECT_EQ(PickNextMove(&entry, Ply), 0);
}

TEST(PickBestRemainingMove, OffersAScoredListBestFirst) {
    SetUpSearchPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    MoveListBounds[Ply + 1] = MoveListBounds[Ply];
    const int scores[] = {3, 9, -4};
    for (int score : scores) MoveStack[MoveListBounds[Ply + 1]++] = {score + 100, score};
    PickStageAtPly[Ply] = PickStart;
    std::vector<int> order;
    MoveEntry* entry = nullptr;
    while (PickBestRemainingMove(&entry, Ply)) order.push_back(entry->score);
    EXPECT_EQ(order, (std::vector<int>{9, 3, -4}));
    PickStageAtPly[Ply] = PickNextCapture;  // a stage of the other picker
    EXPECT_EQ(PickBestRemainingMove(&entry, Ply), 0);
}

TEST(RankMovesAtPly, BasesAndTerms) {
    // King e4 next to a black pawn on d5; a white passed pawn on a2.
    SetUpSearchPosition("8/8/8/3p4/4K3/8/P7/7k w - - 0 1");
    struct Case {
        MoveWord move;
        int score;
    };
    const int ply = 3;
    HashMoveAtPly[ply] = MakeMove(E4, D4);
    KillerA[ply] = MakeMove(E4, E3);
    KillerB[ply - 2] = MakeMove(E4, F3);  // killers of two plies up count too
    HistoryScore[White][MakeMove(E4, F4) & FromToMask] = 7;
    const Case cases[] = {
        {MakeMove(E4, D4), 0 + 2 - 1},                        // hash move
        {MakeMove(E4, D5), 100 - 2000 - 30767 + 2 - 2},       // king takes pawn: below killers
        {MakeMove(E4, E3), -31767 + 2 - 1},                   // killer of this ply
        {MakeMove(E4, F3), -31767 + 2 - 2},                   // killer of ply - 2
        {MakeMove(E4, F4), -32767 + 7 + 2 - 1},               // history
        {MakeMove(E4, E5), -32767 + 2 - 1},                   // plain quiet move
        {MakeMove(A2, A3), -32767 + 6 - 5 + 50},              // pawn stays passed
        {MakeMove(A2, A4), -32767 + 6 - 4 + 50},
    };
    MoveListBounds[ply + 1] = MoveListBounds[ply];
    GenerateAllMoves(ply);
    RankMovesAtPly(ply);
    for (const Case& c : cases) {
        bool found = false;
        for (int i = MoveListBounds[ply]; i < MoveListBounds[ply + 1]; ++i) {
            if ((MoveStack[i].move & MoveIdentityMask) != c.move) continue;
            EXPECT_EQ(MoveStack[i].score, c.score) << c.move;
            found = true;
        }
        EXPECT_TRUE(found) << c.move;
    }

    // At ply 2 the killers of ply 0 are not looked at.
    KillerA[0] = MakeMove(E4, F3);
    MoveListBounds[3] = MoveListBounds[2];
    GenerateAllMoves(2);
    RankMovesAtPly(2);
    for (int i = MoveListBounds[2]; i < MoveListBounds[3]; ++i) {
        if ((MoveStack[i].move & MoveIdentityMask) == MakeMove(E4, F3)) {
            EXPECT_EQ(MoveStack[i].score, -32767 + 2 - 2);
        }
    }
}

}  // namespace
