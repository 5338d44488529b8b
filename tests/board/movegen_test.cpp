// Generators, evasions, the attack test, the root filter and the stored-move test: emission
// order and the conditions the perft counts cannot see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/tables.h"
#include "support/board_setup.h"

namespace {

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::string Listed(const std::vector<MoveWord>& moves) {
    std::string text;
    for (MoveWord move : moves) {
        if (!text.empty()) text += ' ';
        text += Coordinates(move);
        if (move & EnPassantFlag) text += "ep";
    }
    return text;
}

std::string Generated(MoveGenerator generator) { return Listed(GeneratedMoves(generator)); }

// A position and the moves a generator should emit there, in order.
struct FenAndMoves {
    const char* fen;
    const char* moves;
};

TEST(Generators, StartPositionOrder) {
    SetUpPosition(StartFen);
    const std::string all =
        "b1a3 b1c3 g1f3 g1h3 a2a3 b2b3 c2c3 d2d3 e2e3 f2f3 g2g3 h2h3 "
        "a2a4 b2b4 c2c4 d2d4 e2e4 f2f4 g2g4 h2h4";
    const auto count = GenCnt;
    EXPECT_EQ(Generated(GenerateAllMoves), all);
    EXPECT_EQ(GenCnt, count + 20);
    EXPECT_EQ(Generated(GenerateCaptureMoves), "");
    EXPECT_EQ(Generated(GenerateQuietMoves), all);
}

TEST(Generators, PromotionsAfterPieceCaptures) {
    SetUpPosition("n1n1k3/1P6/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves),
              "b7b8q b7b8n b7b8r b7b8b b7a8q b7a8n b7a8r b7a8b b7c8q b7c8n b7c8r b7c8b");
    SetUpPosition("n1n1k3/1P6/8/8/8/8/8/4K2N w - - 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves).substr(0, 10), "b7b8q b7b8");
    SetUpPosition("n1n1k3/1P6/8/8/8/8/6p1/4K2B w - - 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves).substr(0, 11), "h1g2 b7b8q ");
}

TEST(Generators, EnPassantAmongItsDirection) {
    SetUpPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves), "e5d6ep");  // direction A: towards the a-file
    SetUpPosition("4k3/8/4p3/2Pp4/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves), "c5d6ep");  // direction B
    SetUpPosition("4k3/8/1p1p4/2P5/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves), "c5b6 c5d6");
    // Black: towards the h-file first.
    SetUpPosition("4k3/8/8/2p5/1P1P4/8/8/4K3 b - - 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves), "c5d4 c5b4");
    SetUpPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(Generated(GenerateCaptureMoves), "");
}

TEST(Generators, AllMovesOrderWithCastling) {
    SetUpPosition("4k3/8/8/8/8/8/4P3/R3K2R w KQ - 0 1");
    const std::string all = Generated(GenerateAllMoves);
    EXPECT_EQ(all.substr(0, 5), "e1d1 ");
    EXPECT_EQ(all.substr(all.size() - 19), "e2e3 e2e4 e1g1 e1c1");
}

TEST(Generators, CastlingConditions) {
    const FenAndMoves cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1"},
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1c1"},
        {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "e1g1"},
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1"},        // f1 attacked
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1"},       // g1 attacked
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1"},  // only b1 attacked
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},        // d1 attacked
        {"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},       // c1 attacked
        {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", ""},           // b1 and g1 occupied
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", ""},           // in check
        {"4k3/8/8/8/8/8/8/R3K2R b KQ - 0 1", ""},             // White's rights, Black's turn
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8 e8c8"},
        {"r3k2r/8/8/B7/8/8/8/4K3 b kq - 0 1", "e8g8"},        // d8 attacked
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        std::vector<MoveWord> castles;
        for (MoveWord move : GeneratedMoves(GenerateQuietMoves)) {
            if (move & CastleFlag) castles.push_back(move);
        }
        EXPECT_EQ(Listed(castles), c.moves) << c.fen;
    }
    // A right whose rook has gone (an enemy rook stands on h1) gives no castling.
    SetUpPosition("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    Board.pieceSets[White][Rook] &= SquareClear[H1];
    Board.pieceSets[Black][Rook] |= SquareBit[H1];
    UpdateOccupancy();
    EXPECT_EQ(Generated(GenerateAllMoves).find("e1g1"), std::string::npos);
    SetUpPosition(StartFen);
}

TEST(Generators, PseudoLegalMovesAreAllEmitted) {
    const FenAndMoves cases[] = {
        {"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3"},  // a pinned bishop
        {"3rk3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d1"},     // a king step into check
        {"4k3/8/8/8/8/8/8/r3K1N1 w - - 0 1", "g1f3"},   // a move that ignores the check
        {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "h8e8"},     // a capture of the enemy king
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_NE(Generated(GenerateAllMoves).find(c.moves), std::string::npos) << c.fen;
    }
}

TEST(Evasions, NothingWhenNotInCheck) {
    SetUpPosition(StartFen);
    const auto count = GenCnt;
    EXPECT_EQ(Generated(GenerateCheckEvasions), "");
    EXPECT_EQ(GenCnt, count);
}

TEST(Evasions, OrderAndKinds) {
    const FenAndMoves cases[] = {
        // Knight and rook check at once: king steps only, none along the rook's file.
        {"4r1k1/8/8/8/8/3n4/8/4K3 w - - 0 1", "e1d1 e1f1 e1d2"},
        // King on e2 checked from e8: e1 lies on the ray, e3 is attacked.
        {"4r1k1/8/8/8/8/8/4K3/8 w - - 0 1", "e2d1 e2f1 e2d2 e2f2 e2d3 e2f3"},
        // A knight check: capture it or step away, no interposition.
        {"6k1/8/8/8/8/3n4/2B5/4K3 w - - 0 1", "c2d3 e1d1 e1f1 e1d2 e1e2"},
        // A bishop pinned on the e-file may not capture the checking knight.
        {"4r1k1/8/8/8/8/3n4/4B3/4K3 w - - 0 1", "e1d1 e1f1 e1d2"},
        // Capturing a checking rook from g7 promotes.
        {"6kr/6P1/8/8/8/8/8/7K w - - 0 1", "g7h8q g7h8n g7h8r g7h8b h1g1 h1g2"},
        // Interposing on b8 against a check along the 8th rank promotes.
        {"K6r/1P6/8/8/8/8/8/7k w - - 0 1", "b7b8q b7b8n b7b8r b7b8b a8a7"},
        // The en-passant capture of the checking pawn, before the king steps.
        {"8/8/8/3Pp3/3K4/8/8/7k w - e6 0 1", "d5e6ep d4c3 d4d3 d4e3 d4c4 d4e4 d4c5 d4e5"},
        // An adjacent undefended slider can be taken by the king, a defended one cannot.
        {"6k1/8/8/8/8/8/4q3/4K3 w - - 0 1", "e1e2"},
        {"6k1/8/8/8/8/3b4/4q3/4K3 w - - 0 1", ""},
        // Interpositions by square between, a single and a double pawn step among them.
        {"4k3/8/8/b7/8/8/1PP5/4K3 w - - 0 1", "c2c3 b2b4 e1d1 e1f1 e1e2 e1f2"},
        // Black to move: pushes, single and double, go down the board.
        {"4k3/1pp5/8/8/B7/8/8/4K3 b - - 0 1", "b7b5 c7c6 e8e7 e8f7 e8d8 e8f8"},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(Generated(GenerateCheckEvasions), c.moves) << c.fen;
    }
}

TEST(AttackTest, Cases) {
    const struct {
        const char* fen;
        int square, colour, attacked;
    } cases[] = {
        {"4k3/8/8/8/N7/8/8/R3K3 w - - 0 1", A4, White, 1},   // own man on the square
        {"4k3/8/8/8/8/2B5/1Q6/4K3 w - - 0 1", E5, White, 1},  // queen behind a bishop
        {"4k3/8/8/8/8/2b5/1Q6/4K3 w - - 0 1", E5, White, 0},  // queen behind an enemy man
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", D5, White, 1},
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", E5, White, 0},
        {"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", E4, Black, 1},
        {"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", D4, Black, 0},
        {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", F3, White, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", D2, White, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", E3, White, 0},
        {"4k3/8/8/8/8/8/8/R2nK3 w - - 0 1", E1, White, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", D1, White, 1},
        {"4k3/4q3/8/8/4N3/8/8/4K3 w - - 0 1", E1, Black, 0},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(SquareAttackedBy(c.square, c.colour), c.attacked) << c.fen << " " << c.square;
    }
}

// Runs the root filter over a hand-made list and returns what is left.
std::string Filtered(const std::vector<MoveWord>& list, std::int64_t& removed) {
    MoveListBounds[1] = 0;
    MoveListBounds[2] = static_cast<int>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) MoveStack[i].move = list[i];
    const auto count = GenCnt;
    RemoveIllegalMoves();
    removed = count - GenCnt;
    std::vector<MoveWord> left;
    for (int i = MoveListBounds[1]; i < MoveListBounds[2]; ++i) left.push_back(MoveStack[i].move);
    return Listed(left);
}

TEST(RootFilter, RemovalRefillsTheSlot) {
    std::int64_t removed = 0;
    SetUpPosition("4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1");
    const MoveWord pinned_a = MakeMove(E2, D3), pinned_b = MakeMove(E2, F1);
    const MoveWord step = MakeMove(E1, D1), other = MakeMove(E1, F1);
    EXPECT_EQ(Filtered({}, removed), "");
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(Filtered({step, other, pinned_a}, removed), "e1d1 e1f1");
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Filtered({pinned_a, step, pinned_b}, removed), "e1d1");
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(Filtered({pinned_a, step, other}, removed), "e1f1 e1d1");
    EXPECT_EQ(removed, 1);
}

TEST(RootFilter, CastlingIsTestedOnTheKingsTarget) {
    std::int64_t removed = 0;
    SetUpPosition("4k1r1/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(Filtered({WhiteCastleKingSide, MakeMove(H1, H2)}, removed), "h1h2");
    EXPECT_EQ(removed, 1);
    SetUpPosition(StartFen);
}

TEST(StoredMoves, FitOrNot) {
    const struct {
        const char* fen;
        MoveWord move;
        int fits;
    } cases[] = {
        // A knight move that has become a capture fits; onto an own man it does not.
        {"4k3/8/8/8/8/5p2/8/4K1N1 w - - 0 1", MakeMove(G1, F3), 1},
        {"4k3/8/8/8/8/5P2/8/4K1N1 w - - 0 1", MakeMove(G1, F3), 0},
        // Pushes need their squares empty.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", MakeMove(E2, E4), 1},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", MakeMove(E2, E4), 0},
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", MakeMove(E2, E4), 0},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", MakeMove(E2, E3), 0},
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", MakeMove(E3, E5), 0},
        {"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", MakeMove(E7, E5), 1},
        // En passant only onto the current square.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", MakeMove(E5, D6) | EnPassantFlag, 1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", MakeMove(E5, D6) | EnPassantFlag, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", MakeMove(E5, D6), 0},
        // Promotion bits exactly on the last rank.
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", MakeMove(B7, B8), 0},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", MakeMove(B7, B8) | (Queen << 12), 1},
        {"4k3/8/1P6/8/8/8/8/4K3 w - - 0 1", MakeMove(B6, B7) | (Queen << 12), 0},
        {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", MakeMove(G1, F3) | (Queen << 12), 0},
        // Castling: the right, empty squares, the king and the crossed square unattacked.
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", WhiteCastleKingSide, 1},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", WhiteCastleKingSide & ~CastleFlag, 1},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", WhiteCastleKingSide, 0},
        {"4k3/8/8/8/8/8/8/4KB1R w K - 0 1", WhiteCastleKingSide, 0},
        {"4k3/4r3/8/8/8/8/8/4K2R w K - 0 1", WhiteCastleKingSide, 0},
        {"4kr2/8/8/8/8/8/8/4K2R w K - 0 1", WhiteCastleKingSide, 0},
        {"4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", WhiteCastleKingSide, 1},  // target attacked
        {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", WhiteCastleQueenSide, 0},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", BlackCastleQueenSide, 1},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", MakeMove(E1, G1) | CastleFlag | (Knight << 12), 0},
        {"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", MakeMove(G1, E1) | CastleFlag, 0},
        // Sliders need a clear path; the man on the source square is what counts.
        {"4k3/8/8/8/8/8/1P6/B3K3 w - - 0 1", MakeMove(A1, C3), 0},
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", MakeMove(A1, C3), 1},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", MakeMove(A1, C3), 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", MakeMove(A1, C3), 0},
        {"b3k3/8/8/8/8/8/8/4K3 w - - 0 1", MakeMove(A8, C6), 0},  // not the mover's man
        // Captured-piece bits are ignored.
        {"4k3/8/8/8/8/5p2/8/4K1N1 w - - 0 1", MakeMove(G1, F3) | (Rook << 15), 1},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(MoveFitsPosition(c.move), c.fits) << c.fen << " " << Coordinates(c.move);
    }
}

}  // namespace
