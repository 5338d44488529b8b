// Random legal games made with the engine's own generator, and PGN text of them: fixtures
// for book compilation and its benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/types.h"

struct RandomGame {
    std::vector<MoveWord> moves;    // legal moves from the start position, in order
    std::vector<std::string> sans;  // the same moves in SAN
    int result;                     // 1 "1-0", 2 "0-1", 3 "1/2-1/2", 4 "*"
};

// count games of up to maxPlies half-moves; the same seed makes the same games. The board
// is left at the start position.
std::vector<RandomGame> MakeRandomGames(int count, std::uint32_t seed, int maxPlies);

// The games as PGN, each with the given tag lines (for example WhiteTitle and BlackTitle).
std::string GamesAsPgn(const std::vector<RandomGame>& games, const std::string& tags);

// The PGN result token of a result code.
const char* ResultToken(int result);
