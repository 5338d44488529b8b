#include "interface/game_commands.h"

#include <cstdio>
#include <utility>

#include "board/board.h"
#include "board/diagram.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "board/tables.h"
#include "files/pgn_writer.h"
#include "interface/clock_commands.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/game_state.h"
#include "state/log_stream.h"

std::uint32_t FlagsBeforeAnalyze = 0;

namespace {

void Say(const char* text) {
    std::printf("%s", text);
    std::fflush(stdout);
}

void DrawBoardAtConsole() {
    if (!FlagIsSet(XboardMode)) DrawBoardText();
}

// Gives the move to side, with no en-passant square; the keys follow, so the next move
// records the right key for the repetition test.
void SetSideToMove(int side) {
    Board.sideToMove = static_cast<std::int16_t>(side);
    Board.epSquare = NoSquare;
    RecomputeHashKeys();
}

// "white" and "black": the engine plays engineSide; when it is to move the game starts
// afresh with its opponent to move.
void TakeSide(int engineSide) {
    ComputerSide = engineSide;
    if (Board.sideToMove != engineSide) return;
    ClearFlags(ComputerToMove | ForceMode | StopSearch);
    SetSideToMove(engineSide ^ 1);
    ResetGameState();
}

// Takes back the last half-move of the game; the side to move is then its mover again.
// The mover owns the man on the target square: after "switch" it is the side to move.
void TakeBackLastMove() {
    const MoveWord move = GameHistory[GamePly].move;
    const int mover = (Board.colourSets[White] & SquareBit[TargetOf(move)]) ? White : Black;
    TakeBackMove(mover ^ 1, move);
}

}  // namespace

void HandleNew() {
    ResetToStartPosition();
    ResetGameState();  // a new game record, empty tables
    if (!FlagIsSet(AnalyzeMode)) ClearFlags(ForceMode);  // analysis keeps the engine quiet
    ComputerRating = OpponentRating = 0;
    ClearFlags(ComputerToMove);
}

void HandleGo() {
    ComputerSide = Board.sideToMove;
    SetFlags(ComputerToMove);
    ClearFlags(ForceMode | StopSearch | GameEnded);
}

void HandleForce() { SetFlags(ForceMode); }

void HandleWhite() { TakeSide(Black); }

void HandleBlack() { TakeSide(White); }

void HandleSwitch() {
    SetSideToMove(Board.sideToMove ^ 1);
    Say(Board.sideToMove == White ? "White to move\n" : "Black to move\n");
}

void HandleUndo() {
    if (GamePly >= 0) {
        TakeBackLastMove();
        const int mover = Board.sideToMove;
        ++MoveLimit[mover];
        TimeLimit[mover] += GameHistory[GamePly + 1].seconds;
    } else if (!FlagIsSet(XboardMode)) {
        Say("No moves to undo! \n");
    }
    DrawBoardAtConsole();
}

void HandleRemove() {
    if (GamePly < 0) {
        Say("No moves to undo! \n");
        return;
    }
    ClearFlags(GameEnded | StopSearch);
    TakeBackLastMove();
    if (GamePly >= 0) {
        TakeBackLastMove();
        DrawBoardAtConsole();
    }
    AppendGameAsPgn("game.log", "");
}

void HandleHint() {
    if (FlagIsSet(GameEnded)) {
        if (!FlagIsSet(XboardMode)) Say("The game is over.\n");
        return;
    }
    // The first root entry that the last search or move parse left: after a search on the
    // opponent's time, its best move.
    const int first = MoveListBounds[1];
    const MoveWord hint =
        MoveListBounds[2] > first ? MoveStack[first].move & MoveIdentityMask : NoMove;
    int found = -1;
    if (hint != NoMove && MoveFitsPosition(hint)) {
        // The legal moves behind it, in place of the old list, so that repeated hints
        // never grow the move store; the hint stays first for the next one.
        MoveListBounds[2] = first;
        GenerateAllMoves(1);
        RemoveIllegalMoves();
        for (int i = first; i < MoveListBounds[2] && found < 0; ++i)
            if ((MoveStack[i].move & MoveIdentityMask) == hint) found = i;
    }
    if (found < 0) {
        if (!FlagIsSet(XboardMode)) Say("No hint available at this time\n");
        return;
    }
    std::swap(MoveStack[first], MoveStack[found]);
    FormatMoveSan(hint, 1);
    std::printf("Hint: %s\n", SanText);
    std::fflush(stdout);
}

void HandleAnalyze() {
    if (FlagIsSet(AnalyzeMode)) return;
    FlagsBeforeAnalyze = EngineFlags.load(std::memory_order_relaxed);
    SetFlags(AnalyzeMode);
    HandlePost();
    HandleForce();
    HandleHard();
}

void HandleActivate() { ClearFlags(StopSearch | GameEnded); }

void HandleQuit() { SetFlags(QuitRequested); }

void HandleExit() {
    if (FlagIsSet(AnalyzeMode))
        EngineFlags.store(FlagsBeforeAnalyze, std::memory_order_relaxed);
    else
        HandleQuit();
}
