// Perft: the number of leaves of the legal-move tree, counted with the engine's own
// generator, play and take-back. Legal moves are found as the root filter finds them:
// play each generated move and drop it when the mover's king is then attacked.
#pragma once

#include <cstdint>

// Leaves `depth` plies below the current position; the moves of each ply are generated
// into that ply's move list, starting at `ply`. Returns 0 with `room` false when the move
// store or the game record could not hold the tree.
std::uint64_t Perft(int depth, int ply, bool& room);
