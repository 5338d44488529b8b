// Random legal games written as PGN, with tags, comments, annotations and variations here
// and there: real-shaped input for the PGN tests and the PGN benchmark.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "board/types.h"

struct RandomGame {
    std::string pgn;               // the whole game, tags to result, and an empty line
    std::vector<MoveWord> moves;   // its moves, without captured-piece bits
};

// How a game is written: with comments, annotations and variations here and there, or as
// the bare moves of a database of master games.
enum class GameNotes { Some, None };

// Plays the game on the board (from a new game record), so the board ends at its end.
RandomGame MakeRandomGame(std::mt19937& rng, int index, int maxHalfMoves,
                          GameNotes notes = GameNotes::Some);
