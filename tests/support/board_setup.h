// Helpers for tests that set up positions and compare whole board states.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

// From-scratch check of everything derived from the piece sets and move counts (colour
// sets, occupancy and its copies, PieceOnSquare, the moved-men sets, king squares, material,
// keys): nullptr when all agree, else a short description of the first disagreement.
const char* BoardInconsistency();
inline bool BoardIsConsistent() { return BoardInconsistency() == nullptr; }

// Sets up a FEN position the way "setboard" does (unreal en-passant square dropped, game
// record emptied); fails the current test when the text is malformed.
void SetUpPosition(const char* fen);

// Everything that playing and taking back a move may change.
struct BoardSnapshot {
    BoardState board;
    std::array<int, 64> pieceOnSquare;
    std::array<int, 64> moveCountOnSquare;
    std::uint64_t positionKey, pawnKey;
    int gamePly, lastIrreversiblePly;
    std::array<int, 2> captureCount;
};
BoardSnapshot TakeSnapshot();
// The first field that differs, or "" when the snapshots agree.
std::string SnapshotDifference(const BoardSnapshot& a, const BoardSnapshot& b);

using MoveGenerator = void (*)(int ply);
// The moves a generator emits for the current position into a fresh root list, in order.
std::vector<MoveWord> GeneratedMoves(MoveGenerator generator);
// The legal moves, found by playing each generated move (captured bits cleared).
std::vector<MoveWord> LegalMoves();
// Plays the legal move a text names on the board; fails the current test when there is none.
void PlayText(const char* text);
// The legal move a text names, or NoMove.
MoveWord ParsedMove(const char* text);
// Coordinates of a move with a lower-case promotion letter ("e7e8q").
std::string Coordinates(MoveWord move);
