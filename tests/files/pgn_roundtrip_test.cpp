// Random legal games, written as PGN with the usual decorations, must load, save and load
// again to the same moves and comments.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "files/pgn_reader.h"
#include "interface/game_state.h"
#include "support/board_setup.h"
#include "support/pgn_text.h"

namespace {

constexpr int GameCount = 60;

struct RandomGame {
    std::string pgn;
    std::vector<MoveWord> moves;
};

// A legal game of random moves, with tags, comments, annotations and variations here and
// there, and CR LF line ends in some games.
RandomGame MakeRandomGame(std::mt19937& rng, int index) {
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const bool crlf = chance(30);
    const std::string eol = crlf ? "\r\n" : "\n";
    RandomGame game;
    std::string& pgn = game.pgn;
    pgn += "[Event \"Random " + std::to_string(index) + "\"]" + eol;
    pgn += "[White \"Carlsen, Magnus\"]" + eol + "[Black \"Engine \\\"" +
           std::to_string(index) + "\\\"\"]" + eol;
    if (chance(50)) pgn += "[Annotator \"test\"]" + eol;
    pgn += eol;
    if (chance(20)) pgn += "{Leading" + eol + "comment}" + eol;

    ResetToStartPosition();
    ResetGameState();
    const int length = 1 + static_cast<int>(rng() % 200);
    std::string line;
    bool numberDue = true;  // a black move after a comment gets its number again
    for (int ply = 0; ply < length; ++ply) {
        MoveListBounds[2] = MoveListBounds[1];
        GenerateAllMoves(1);
        RemoveIllegalMoves();
        const int count = MoveListBounds[2] - MoveListBounds[1];
        if (count == 0) break;
        MoveWord move = MoveStack[MoveListBounds[1] + static_cast<int>(rng() % count)].move;
        FormatMoveSan(move, 1);
        const int number = ply / 2 + 1;
        if (ply % 2 == 0) line += std::to_string(number) + ". ";
        else if (numberDue) line += std::to_string(number) + "... ";
        line += SanText;
        line += ' ';
        numberDue = false;
        game.moves.push_back(move & MoveIdentityMask);
        PlayMove(Board.sideToMove, move);
        switch (rng() % 12) {
            case 0: line += "{a comment " + std::to_string(ply) + "} "; numberDue = true; break;
            case 1: line += "$" + std::to_string(rng() % 20) + " "; numberDue = true; break;
            case 2: line += "$1 (" + std::to_string(number) + ". e4 e5) "; numberDue = true; break;
            case 3: line += "; to the end of the line" + eol; numberDue = true; break;
            case 4: line += "{over" + eol + "two lines} "; numberDue = true; break;
            default: break;
        }
        if (line.size() > 70) {
            pgn += line + eol;
            line.clear();
        }
    }
    const char* const results[] = {"1-0", "0-1", "1/2-1/2", "*"};
    pgn += line + results[rng() % 4] + eol + eol;
    return game;
}

TEST(PgnRoundTrip, RandomGamesLoadSaveAndLoadAgain) {
    std::mt19937 rng(20240307);
    std::vector<RandomGame> games;
    std::string fixture;
    for (int i = 0; i < GameCount; ++i) {
        games.push_back(MakeRandomGame(rng, i));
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
