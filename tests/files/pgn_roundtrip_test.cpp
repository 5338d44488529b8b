// Random legal games, written as PGN with the usual decorations, must load, save and load
// again to the same moves and comments.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/start_position.h"
#include "files/pgn_reader.h"
#include "support/board_setup.h"
#include "support/pgn_text.h"
#include "support/random_games.h"

namespace {

constexpr int GameCount = 60;

TEST(PgnRoundTrip, RandomGamesLoadSaveAndLoadAgain) {
    std::mt19937 rng(20240307);
    std::vector<RandomGame> games;
    std::string fixture;
    for (int i = 0; i < GameCount; ++i) {
        games.push_back(MakeRandomGame(rng, i, 200));
        fixture += games.back().pgn;
    }

    // The whole file, game by game, as the book reads it; each game saved as "pgnsave" does.
    std::vector<std::string> saved;
    std::vector<std::vector<std::string>> comments;
    {
        FileHandle file = StartReading(fixture, ScanToLoad);
        for (const RandomGame& game : games) {
            ResetToStartPosition();
            ASSERT_EQ(ScanPgnGame(), 0) << game.pgn;
            ASSERT_EQ(RecordedMoves(), game.moves) << game.pgn;
            saved.push_back(SavedGame(""));
            comments.push_back(RecordedComments());
        }
        EXPECT_EQ(ScanPgnGame(), 2);
        SetPgnInput(nullptr);
    }

    // Each saved game loads back whole: same moves, same comments, and saved again the same.
    for (std::size_t i = 0; i < games.size(); ++i) {
        FileHandle file = StartReading(saved[i], ScanToLoad);
        ResetToStartPosition();
        EXPECT_EQ(ScanPgnGame(), 1) << saved[i];  // no result text: the file ends the game
        EXPECT_EQ(RecordedMoves(), games[i].moves) << saved[i];
        EXPECT_EQ(RecordedComments(), comments[i]) << saved[i];
        EXPECT_EQ(SavedGame(""), saved[i]);
        EXPECT_TRUE(BoardIsConsistent());
        SetPgnInput(nullptr);
    }
}

}  // namespace
