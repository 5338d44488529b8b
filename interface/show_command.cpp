/*
 * Prints engine state for the "show" command. HandleShow runs the one printer whose keyword
 * matches the second command word, and an unknown word prints nothing. Move listings pass through
 * the ply-1 list: a generator fills it and PrintGeneratedMoves reads it back. The evaluation and
 * pin displays first rebuild the shared attack maps, because the routines they call read those
 * globals.
 */
#include "interface/show_command.h"

#include <cstdio>

#include "board/board.h"
#include "board/diagram.h"
#include "board/eval_masks.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/tables.h"
#include "interface/commands.h"
#include "search/attack_maps.h"
#include "search/evaluation.h"
#include "search/exchange.h"
#include "search/king_safety.h"
#include "search/pawn_structure.h"
#include "search/piece_terms.h"
#include "search/search_state.h"
#include "state/log_stream.h"

namespace {

constexpr int RootPly = 1;
constexpr int MovesPerLine = 5;

// Sets the list's end to its start, so that only the next generator's moves are printed, and
// zeroes GenCnt so that the total covers that run alone.
void EmptyRootList() {
    GenCnt = 0;
    MoveListBounds[RootPly + 1] = MoveListBounds[RootPly];
}

// Lists what one generator produces for the side to move, optionally made legal.
void ShowGeneratedMoves(void (*generate)(int), bool legalOnly) {
    EmptyRootList();
    generate(RootPly);
    if (legalOnly) RemoveIllegalMoves();
    PrintGeneratedMoves();
    std::printf("No. of moves generated = %ld\n", static_cast<long>(GenCnt));
}

void ShowRatings() {
    std::printf("My rating = %d\n", ComputerRating);
    std::printf("Opponent rating = %d\n", OpponentRating);
}

struct ColourTerms {
    int pawns, knights, bishops, rooks, queens, king, development;
};

// h and x come from HungCount and CaptureCount, not from t, so CountHungPieces must have run for
// this colour first.
void PrintColourTerms(const char* name, int colour, const ColourTerms& t) {
    std::printf("%s:  Mat:%4d/%4d  P:%d  N:%d  B:%d  R:%d  Q:%d  K:%d  Dev:%d  h:%d x:%d\n", name,
                Board.pieceMaterial[colour], Board.material[colour], t.pawns, t.knights, t.bishops,
                t.rooks, t.queens, t.king, t.development, HungCount[colour], CaptureCount[colour]);
}

// The evaluation term by term for both colours, then the score the search would see.
void ShowEvaluation() {
    // The term routines are called directly below, so the state PositionScore would prepare is set
    // up here. The pin and hung counts read the attack maps and must follow BuildAttackMaps.
    Phase = PhaseFromMaterial();
    BuildAttackMaps();
    CollectPinnedPieces(PinnedSet);
    CountHungPieces(White);
    CountHungPieces(Black);
    RefreshMinorMajorPieces();
    std::array<ColourTerms, 2> terms{};
    // Both colours' pawn terms come first: the king and piece terms read the passed and weak pawns
    // they publish.
    for (int colour = White; colour <= Black; ++colour)
        terms[colour].pawns = PawnStructureScore(colour);
    for (int colour = White; colour <= Black; ++colour) terms[colour].king = KingTermsScore(colour);
    for (int colour = White; colour <= Black; ++colour) {
        terms[colour].knights = KnightTermsScore(colour);
        terms[colour].bishops = BishopTermsScore(colour);
        terms[colour].rooks = RookTermsScore(colour);
        terms[colour].queens = QueenTermsScore(colour);
        terms[colour].development = DevelopmentScore(colour);
    }
    PrintColourTerms("White", White, terms[White]);
    PrintColourTerms("Black", Black, terms[Black]);
    std::printf("Phase: %d\t", PhaseFromMaterial());
    // Seen from the side to move: with Black to move, a positive score favours Black.
    // PositionScore adds further terms, such as trade-down, and may halve the result, so it need
    // not match the lines above. The call can also raise Lazy and MaxPosnScore, which later
    // evaluations use.
    const int score =
        DrawByRuleOrMaterial() ? DrawScore : PositionScore(-InfiniteScore, InfiniteScore);
    std::printf("score = %d\n", score);
    std::printf("\n");
}

// Collects into a local set, so PinnedSet keeps its value although the attack maps are rebuilt.
void ShowPins() {
    BuildAttackMaps();
    SquareSet pinned = 0;
    CollectPinnedPieces(pinned);
    PrintBitboardGrid(pinned);
}

const char* SanOfGameMove(int ply) {
    return ply <= GamePly ? GameHistory[ply].san : "";
}

}  // namespace

void HandleShow() {
    const char* word = CommandWords[1];
    if (MatchKeyword(word, "board"))
        DrawBoardText();
    else if (MatchKeyword(word, "rating"))
        ShowRatings();
    else if (MatchKeyword(word, "time"))
        ;  // nothing to show
    else if (MatchKeyword(word, "moves"))
        ShowGeneratedMoves(GenerateAllMoves, false);
    else if (MatchKeyword(word, "escape"))
        ShowGeneratedMoves(GenerateCheckEvasions, false);
    else if (MatchKeyword(word, "noncapture"))
        ShowGeneratedMoves(GenerateQuietMoves, true);
    else if (MatchKeyword(word, "capture"))
        ShowGeneratedMoves(GenerateCaptureMoves, true);
    else if (MatchKeyword(word, "eval") || MatchKeyword(word, "score"))
        ShowEvaluation();
    else if (MatchKeyword(word, "game"))
        PrintGameHistory();
    else if (MatchKeyword(word, "pin"))
        ShowPins();
    std::fflush(stdout);
}

void PrintGeneratedMoves() {
    const int first = MoveListBounds[RootPly];
    const int end = MoveListBounds[RootPly + 1];
    for (int i = first; i < end; ++i) {
        const MoveWord move = MoveStack[i].move;
        FormatMoveSan(move, RootPly);
        std::printf("%5s %3d\t", SanText, ExchangeBalance(move));
        if ((i - first + 1) % MovesPerLine == 0) std::printf("\n");
    }
    std::printf("\n");
}

void PrintGameHistory() {
    if (GamePly < 0) return;
    std::printf("      White   Black\n");
    // GamePly is the index of the last move, so an odd value means an even number of moves and the
    // side that began is to move again. GamePly 2 with Black to move gives false == false: White
    // began.
    const bool whiteMovedFirst = (Board.sideToMove == White) == (GamePly % 2 == 1);
    if (whiteMovedFirst) {
        for (int i = 0; i <= GamePly; i += 2)
            std::printf("%3d.  %-7s %-7s\n", i / 2 + 1, SanOfGameMove(i), SanOfGameMove(i + 1));
    } else {
        std::printf("  1.          %-7s\n", SanOfGameMove(0));
        // Moves 1 to GamePly remain, two to a row, rounded up. GamePly 3 gives two rows, numbered
        // 2 (j = 1) and 3 (j = 3).
        const int rows = (GamePly + 1) / 2;
        for (int row = 0, j = 1; row < rows; ++row, j += 2)
            std::printf("%3d.  %-7s %-7s\n", (j + 1) / 2 + 1, SanOfGameMove(j),
                        SanOfGameMove(j + 1));
    }
    std::printf("\n");
}

void PrintBitboardGrid(SquareSet set) {
    std::printf("\n");
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file)
            std::printf("%s", (set & SquareBit[MakeSquare(file, rank)]) ? "1 " : ". ");
        std::printf("\n");
    }
    std::printf("\n");
}
