/*
 * Puts positions on the engine's global board and reads back snapshots and move lists. The helpers
 * keep no state of their own, so each works on the position the last call left. GeneratedMoves
 * fills move list 1, and LegalMoves filters its result by playing every move and taking it back.
 */
#include "support/board_setup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <tuple>

#include "board/epd_position.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/start_position.h"

// A malformed text fails the test without stopping it: the two calls below still run.
void SetUpPosition(const char* fen) {
    EXPECT_EQ(SetBoardFromEpd(fen), 0) << fen;
    ClearUnrealEnPassantSquare();
    ResetGameState();
}

// Values fill BoardSnapshot by position; swapping neighbours of one type, such as the two keys,
// would still compile.
BoardSnapshot TakeSnapshot() {
    return {Board,   PieceOnSquare, MoveCountOnSquare,   PositionKey,
            PawnKey, GamePly,       LastIrreversiblePly, CaptureCount};
}

std::string SnapshotDifference(const BoardSnapshot& a, const BoardSnapshot& b) {
    // Fields compared as one group; a new BoardState field goes unnoticed until it is added here
    // or gets its own check.
    const auto fields = [](const BoardState& s) {
        return std::tie(s.epSquare, s.castleRights, s.sideToMove, s.material, s.pieceMaterial,
                        s.hasCastled, s.kingSquare);
    };
    if (a.board.pieceSets != b.board.pieceSets) return "pieceSets";
    if (a.board.colourSets != b.board.colourSets) return "colourSets";
    if (a.board.occupied != b.board.occupied) return "occupied";
    if (a.board.occupiedFileMajor != b.board.occupiedFileMajor) return "occupiedFileMajor";
    if (a.board.occupiedDiagA1H8 != b.board.occupiedDiagA1H8) return "occupiedDiagA1H8";
    if (a.board.occupiedDiagA8H1 != b.board.occupiedDiagA8H1) return "occupiedDiagA8H1";
    if (fields(a.board) != fields(b.board)) return "board state fields";
    if (a.pieceOnSquare != b.pieceOnSquare) return "PieceOnSquare";
    if (a.moveCountOnSquare != b.moveCountOnSquare) return "MoveCountOnSquare";
    if (a.positionKey != b.positionKey) return "PositionKey";
    if (a.pawnKey != b.pawnKey) return "PawnKey";
    if (a.gamePly != b.gamePly) return "GamePly";
    if (a.lastIrreversiblePly != b.lastIrreversiblePly) return "LastIrreversiblePly";
    if (a.captureCount != b.captureCount) return "CaptureCount";
    return "";
}

std::vector<MoveWord> GeneratedMoves(MoveGenerator generator) {
    // Empties list 1 by setting its end to its start, so the loop below reads only this
    // generator's moves.
    MoveListBounds[2] = MoveListBounds[1];
    generator(1);
    std::vector<MoveWord> moves;
    for (int i = MoveListBounds[1]; i < MoveListBounds[2]; ++i) moves.push_back(MoveStack[i].move);
    return moves;
}

std::vector<MoveWord> LegalMoves() {
    std::vector<MoveWord> legal;
    const int side = Board.sideToMove;
    for (MoveWord move : GeneratedMoves(GenerateAllMoves)) {
        // A copy is played and taken back, so the result keeps the move as generated.
        MoveWord played = move;
        PlayMove(side, played);
        // The king's square is read after the move, so a king going from e1 to d1 is tested on d1.
        if (!SquareAttackedBy(Board.kingSquare[side], side ^ 1)) legal.push_back(move);
        TakeBackMove(side ^ 1, played);
    }
    return legal;
}

void PlayText(const char* text) {
    MoveEntry* entry = ParseMoveText(text);
    if (entry == nullptr) {
        ADD_FAILURE() << "no legal move " << text;
        return;
    }
    PlayMove(Board.sideToMove, entry->move);
}

MoveWord ParsedMove(const char* text) {
    const MoveEntry* entry = ParseMoveText(text);
    // Masks off the bits outside the move's identity.
    return entry ? entry->move & MoveIdentityMask : NoMove;
}

std::string Coordinates(MoveWord move) {
    std::string text = MoveToCoordinates(move);
    // The unsigned char cast keeps tolower's argument in its valid range.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
