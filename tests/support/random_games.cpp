#include "support/random_games.h"

#include <random>

#include "board/board.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "interface/game_state.h"

std::vector<RandomGame> MakeRandomGames(int count, std::uint32_t seed, int maxPlies) {
    std::mt19937 random(seed);
    std::vector<RandomGame> games;
    for (int g = 0; g < count; ++g) {
        ResetToStartPosition();
        ResetGameState();
        RandomGame game;
        const int plies = std::uniform_int_distribution<int>(1, maxPlies)(random);
        for (int ply = 0; ply < plies; ++ply) {
            MoveListBounds[2] = MoveListBounds[1];
            GenerateAllMoves(1);
            RemoveIllegalMoves();
            const int moves = MoveListBounds[2] - MoveListBounds[1];
            if (moves == 0) break;  // mate or stalemate
            const int pick = std::uniform_int_distribution<int>(0, moves - 1)(random);
            MoveWord move = MoveStack[MoveListBounds[1] + pick].move & MoveIdentityMask;
            FormatMoveSan(move, 1);
            game.moves.push_back(move);
            game.sans.push_back(SanText);
            PlayMove(Board.sideToMove, move);
        }
        game.result = std::uniform_int_distribution<int>(1, 4)(random);
        games.push_back(std::move(game));
    }
    ResetToStartPosition();
    ResetGameState();
    return games;
}

const char* ResultToken(int result) {
    static const char* const tokens[] = {"", "1-0", "0-1", "1/2-1/2", "*"};
    return tokens[result];
}

std::string GamesAsPgn(const std::vector<RandomGame>& games, const std::string& tags) {
    std::string pgn;
    for (std::size_t g = 0; g < games.size(); ++g) {
        const RandomGame& game = games[g];
        pgn += "[Event \"random game " + std::to_string(g + 1) + "\"]\n" + tags;
        pgn += std::string("[Result \"") + ResultToken(game.result) + "\"]\n\n";
        for (std::size_t i = 0; i < game.sans.size(); ++i) {
            if (i % 2 == 0) pgn += std::to_string(i / 2 + 1) + ". ";
            pgn += game.sans[i] + (i % 16 == 15 ? "\n" : " ");
        }
        pgn += std::string(ResultToken(game.result)) + "\n\n";
    }
    return pgn;
}
