/*
 * Runs the commands that change the side to move on positions set up from FEN, sometimes after one
 * played move, and compares the global hash keys with keys computed afresh from the board. A
 * second test follows the game record, the engine's side and the mode flags through two commands
 * in a row. Board, keys and flags are globals, so the order of the steps matters.
 */
#include "interface/game_commands.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "state/engine_flags.h"
#include "state/game_state.h"
#include "support/board_setup.h"

namespace {

void ExpectKeysFollowTheBoard(const char* step) {
    std::uint64_t positionKey = 0, pawnKey = 0;
    ComputeHashKeys(positionKey, pawnKey);
    EXPECT_EQ(PositionKey, positionKey) << step;
    EXPECT_EQ(PawnKey, pawnKey) << step;
}

// Changing the side to move changes the position: its key must change with it, also when an
// en-passant square goes away at the same time.
TEST(SideToMoveCommands, KeysFollowTheNewSideToMove) {
    struct Case {
        const char* fen;
        const char* move;  // played first, or nullptr
        void (*command)();
        int sideAfter;
    };
    // HandleSwitch after e2e4 hands the move back to White. The last case starts with d6 as a real
    // en-passant square, which must be gone afterwards.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", HandleSwitch,
         White},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr, HandleSwitch,
         Black},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "d2d4", HandleWhite, White},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr, HandleBlack, Black},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", nullptr, HandleSwitch, Black},
    };
    for (const Case& c : cases) {
        SetUpPosition(c.fen);
        if (c.move) PlayText(c.move);
        // Taken after the optional move, so that the difference seen below comes from the command
        // alone.
        const std::uint64_t before = PositionKey;
        c.command();
        EXPECT_EQ(Board.sideToMove, c.sideAfter) << c.fen;
        EXPECT_EQ(Board.epSquare, NoSquare) << c.fen;
        EXPECT_NE(PositionKey, before) << c.fen;
        ExpectKeysFollowTheBoard(c.fen);
    }
}

TEST(SideToMoveCommands, WhiteAndBlackStartTheGameRecordAfresh) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    PlayText("e2e4");
    SetFlags(ForceMode | GameEnded);
    HandleWhite();
    EXPECT_EQ(ComputerSide, Black);
    EXPECT_EQ(GamePly, -1);
    EXPECT_FALSE(FlagIsSet(ForceMode | GameEnded | ComputerToMove));
    EXPECT_EQ(GameHistory[0].positionKey, PositionKey);
    // With its own side not to move, only the engine's side changes.
    PlayText("d2d4");
    SetFlags(ForceMode);
    HandleBlack();
    EXPECT_EQ(ComputerSide, White);
    // The ply of d2d4 is still on record; a fresh start would have given -1 again.
    EXPECT_EQ(GamePly, 0);
    EXPECT_TRUE(FlagIsSet(ForceMode));
    ClearFlags(ForceMode);
}

}  // namespace
