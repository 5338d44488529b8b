/*
 * Writes the position to LogStream as a state line followed by eight rows of cells. It reads the
 * piece sets rather than PieceOnSquare, because only they tell the colour of a man.
 */
#include "board/diagram.h"

#include <cstdio>

#include "board/board.h"
#include "board/tables.h"
#include "state/log_stream.h"

namespace {

// The two-character cell of a square: the first of the twelve piece sets that holds it.
const char* CellText(int square) {
    static const char* const cells[2][7] = {
        {". ", "P ", "N ", "B ", "R ", "Q ", "K "},
        {". ", "p ", "n ", "b ", "r ", "q ", "k "},
    };
    for (int colour = White; colour <= Black; ++colour) {
        for (int piece = Pawn; piece <= King; ++piece) {
            if (Board.pieceSets[colour][piece] & SquareBit[square]) return cells[colour][piece];
        }
    }
    return cells[White][Empty];
}

}  // namespace

void DrawBoardText() {
    std::FILE* out = LogStream;
    std::fputs("\n", out);
    std::fputs(Board.sideToMove == White ? "white  " : "black  ", out);
    const char rights[] = {'K', 'Q', 'k', 'q'};
    for (int i = 0; i < 4; ++i) {
        // Bit i of the rights selects letter i, so a value of 5 prints K and k.
        if (Board.castleRights & (1 << i)) std::fputc(rights[i], out);
    }
    // NoSquare must not reach SquareNames as an index.
    if (Board.epSquare != NoSquare) std::fprintf(out, "  %s", SquareNames[Board.epSquare]);
    std::fputs("\n", out);
    // Rank 8 is printed first, which puts White at the bottom.
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) std::fputs(CellText(MakeSquare(file, rank)), out);
        std::fputs("\n", out);
    }
    std::fputs("\n", out);
}
