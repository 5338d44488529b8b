/*
 * Rebuilds the derived board data and compares it with the stored values, stopping at the first
 * mismatch. One pass over the piece sets gathers colour sets and material, a pass over the squares
 * rebuilds PieceOnSquare and the occupancy copies, and the move counts and keys follow. The order
 * matters: the later square lookup relies on the first pass having shown that no two men share a
 * square.
 */
#include "support/board_setup.h"

#include "board/board.h"
#include "board/keys.h"
#include "board/tables.h"

const char* BoardInconsistency() {
    SquareSet seen = 0;
    std::array<SquareSet, 2> colour_sets = {0, 0};
    std::array<int, 2> material = {0, 0}, piece_material = {0, 0};
    for (int colour = White; colour <= Black; ++colour) {
        if (Board.pieceSets[colour][Empty]) return "a man with piece code 0";
        for (int piece = Pawn; piece <= King; ++piece) {
            const SquareSet men = Board.pieceSets[colour][piece];
            // The union runs across both colours, so this also catches a white and a black man on
            // one square.
            if (men & seen) return "two men on one square";
            seen |= men;
            colour_sets[colour] |= men;
            // The king belongs to the sets but counts in neither material sum.
            if (piece == King) continue;
            material[colour] += PopCount64(men) * MaterialValue[piece];
            if (piece != Pawn) piece_material[colour] += PopCount64(men) * MaterialValue[piece];
        }
        if (Board.colourSets[colour] != colour_sets[colour]) return "colour set";
        if (Board.material[colour] != material[colour]) return "material";
        if (Board.pieceMaterial[colour] != piece_material[colour]) return "piece material";
        const SquareSet king = Board.pieceSets[colour][King];
        // A side without a king has no square to compare, so it passes.
        if (king && Board.kingSquare[colour] != FirstSquareOf(king)) return "king square";
    }
    if (Board.occupied != seen) return "occupied";

    SquareSet file_major = 0, a1h8 = 0, a8h1 = 0;
    for (int s = 0; s < 64; ++s) {
        int piece = Empty;
        for (int code = Pawn; code <= King; ++code) {
            if ((Board.pieceSets[White][code] | Board.pieceSets[Black][code]) & SquareBit[s]) {
                piece = code;
            }
        }
        if (PieceOnSquare[s] != piece) return "PieceOnSquare";
        if (piece == Empty) continue;
        // The copies hold the same men under other square numberings: square s sets the bit that
        // each table assigns to it.
        file_major |= SquareBit[FileMajorSquare[s]];
        a1h8 |= SquareBit[DiagA1H8Square[s]];
        a8h1 |= SquareBit[DiagA8H1Square[s]];
    }
    if (Board.occupiedFileMajor != file_major) return "file-major occupancy";
    if (Board.occupiedDiagA1H8 != a1h8) return "a1-h8 occupancy";
    if (Board.occupiedDiagA8H1 != a8h1) return "a8-h1 occupancy";

    SquareSet moved_once = 0, moved_twice = 0;
    for (int s = 0; s < 64; ++s) {
        // A man moved three times belongs to both sets, one moved once only to the first.
        if (MoveCountOnSquare[s] > 0) moved_once |= SquareBit[s];
        if (MoveCountOnSquare[s] > 1) moved_twice |= SquareBit[s];
    }
    if (MovedMen.once != moved_once || MovedMen.twice != moved_twice) return "moved men";

    std::uint64_t position_key = 0, pawn_key = 0;
    ComputeHashKeys(position_key, pawn_key);
    if (PositionKey != position_key) return "position key";
    if (PawnKey != pawn_key) return "pawn key";
    return nullptr;
}
