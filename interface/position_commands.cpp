#include "interface/position_commands.h"

#include <cstdio>

#include "board/diagram.h"
#include "board/epd_position.h"
#include "board/start_position.h"
#include "files/epd.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "interface/commands.h"
#include "interface/solve_command.h"
#include "search/hash_table.h"
#include "state/engine_flags.h"

// The result of a malformed text is not examined: play goes on with whatever board the
// reader left, which is always a consistent one.
void HandleSetboard() {
    SetBoardFromEpd(CommandWords[1]);
    ClearUnrealEnPassantSquare();
    ResetGameState();
}

void HandleEpd() {
    SetBoardFromEpd(CommandWords[1]);
    ClearUnrealEnPassantSquare();
    ResetGameState();
    DrawBoardText();
    std::printf("\n%s : Best move = %s\n", EpdId, BestMoves);
    std::fflush(stdout);
}

void HandleEpdload() {
    SeekEpdEntry(CommandWords[1]);
    // The test sees the en-passant square as the file wrote it; play goes on without an
    // unreal one.
    const int plausible = PositionIsPlausible();
    ClearUnrealEnPassantSquare();
    if (!plausible) {
        SetFlags(GameEnded);
        std::printf("Board is wrong!\n");
    }
    std::fflush(stdout);
}

namespace {

// "epdsave", "save" and "pgnsave" need a file name.
bool HasFileName() {
    if (*CommandWords[1] != '\0') return true;
    std::printf("Invalid filename.\n");
    std::fflush(stdout);
    return false;
}

}  // namespace

void HandleEpdsave() {
    if (HasFileName()) AppendEpdPosition(CommandWords[1]);
}

// Searches of the old game must not serve the loaded one.
void HandlePgnload() {
    if (ReplayPgnFile(CommandWords[1])) ClearTranspositionTables();
}

void HandlePgnsave() {
    if (HasFileName()) AppendGameAsPgn(CommandWords[1], "");
}

void HandleSolve() { SolveEpdFile(CommandWords[1]); }
