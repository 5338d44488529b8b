#include "board/start_position.h"

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/game_tags.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movelist.h"
#include "board/tables.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/game_state.h"
#include "state/hash_size.h"
#include "state/input_line.h"

namespace {

SquareSet SetOf(std::initializer_list<int> squares) {
    SquareSet set = 0;
    for (int s : squares) set |= SquareBit[s];
    return set;
}

// The fixed masks the evaluation reads; the same values on every call.
void SetEvaluationMasks() {
    PawnPatternMask[White] = SetOf({D4, E3, F4});
    PawnPatternMask[Black] = SetOf({D5, E6, F5});
    HomeHalf[White] = RankMask[0] | RankMask[1] | RankMask[2] | RankMask[3];
    HomeHalf[Black] = RankMask[4] | RankMask[5] | RankMask[6] | RankMask[7];
    // The outer edge of the board, 28 squares; InnerBoard below is its complement, the other 36.
    CentreRings[3] = 0xFF818181818181FFULL;
    BoardWing[0] = FileMask[4] | FileMask[5] | FileMask[6] | FileMask[7];
    BoardWing[1] = FileMask[0] | FileMask[1] | FileMask[2] | FileMask[3];
    CentreBox = 0x3C3C3C3C0000ULL;
    InnerBoard = 0x7E7E7E7E7E7E00ULL;
}

void NoSearchTables() {}

}  // namespace

void (*ClearSearchTables)() = NoSearchTables;

void ResetToStartPosition() {
    // The loop below only ORs men in, so the sets must start empty.
    Board = BoardState{};
    for (int s = 0; s < 64; ++s) {
        if (StartLayout[s] == Empty) continue;
        // StartLayout gives only the kind of man; the half of the board gives the colour, so
        // square 4 is White's and square 60 Black's.
        const int colour = RankOf(s) < 4 ? White : Black;
        Board.pieceSets[colour][StartLayout[s]] |= SquareBit[s];
    }
    SetEvaluationMasks();
    ComputerSide = Black;

    Board.castleRights = WhiteKingSideCastle | WhiteQueenSideCastle | BlackKingSideCastle |
                         BlackQueenSideCastle;
    Board.sideToMove = White;
    PromptSide = White;
    Board.epSquare = NoSquare;
    Board.kingSquare = {E1, E8};
    GamePly = -1;
    PromptPly = -1;
    LastIrreversiblePly = 0;
    NodeRateLimit = 0;

    // The keys depend on the men, rights, en-passant square and side set above.
    RecomputeHashKeys();
    GameHistory[0].positionKey = PositionKey;

    // These totals are constants, not summed from the men, so a change to StartLayout needs them
    // changed too.
    Board.pieceMaterial = {3600, 3600};
    Board.material = {4400, 4400};
    ClearGameTags();
    UpdateOccupancy();
    RebuildSquareContents();
    MarkDisplacedPieces();
    RebuildOccupancyCopies();

    DepthLimit = 0;
    SearchSeconds = 5.0f;
    // The root list starts empty, so nothing reads a list of the previous game.
    MoveListBounds[0] = MoveListBounds[1] = MoveListBounds[2] = 0;
    SetFlags(HashingOn | NullMoveOn);
    Board.hasCastled = {0, 0};
    Phase = PhaseFromMaterial();

    // Skipped once a size is set, so a later reset does not adjust it again.
    if (HashSize == 0) AdjustHashSize(0);
    InstallInterruptHandler();
    MovesOutOfBook = 0;
}

void ResetGameState() {
    ResetGameRecord();
    ClearSearchTables();
}

void ResetGameRecord() {
    GameHistory[0].positionKey = PositionKey;
    ClearGameTags();  // a new game record: the tags of a loaded game are not its tags
    LastIrreversiblePly = 0;
    ClearFlags(GameEnded);
    GamePly = -1;
    PromptPly = -1;
    MovesOutOfBook = 0;
    CaptureCount = {0, 0};
}
