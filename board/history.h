// Playing and taking back moves, and the game record that makes take-back possible.
// Owner: board/make_move.cpp. The record holds the game so far followed by the line the
// search is currently trying.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/types.h"

// One cache line a ply.
struct alignas(64) PlyRecord {
    MoveWord move;                 // as played, captured piece in bits 15-17; NullMoveWord
    std::int16_t epSquare;         // before the move, -1 none
    std::uint16_t castleRights;    // before the move
    std::int16_t lastIrreversible; // LastIrreversiblePly before the move
    std::int16_t targetMoveCount;  // MoveCountOnSquare of the target before the move
    float seconds;                 // seconds the engine spent on this move
    std::uint64_t positionKey;     // before the move
    std::uint64_t pawnKey;         // before the move
    char san[8];                   // SAN of a game move, at most 7 characters
    char* comment;                 // PGN comment after the move, nullptr when none
    MovedMenSets movedMen;         // before the move: they depend on counts hard to predict
};

constexpr int GameHistorySize = 600;

extern std::array<PlyRecord, GameHistorySize> GameHistory;
extern int GamePly;              // index of the last move made; -1 before the first
extern int LastIrreversiblePly;  // GamePly of the last capture, castling or pawn move
extern std::array<int, 2> CaptureCount;

// side is the mover; the captured piece code is written into move.
void PlayMove(int side, MoveWord& move);
// side is the colour now to move (the mover's opponent); move as PlayMove left it.
void TakeBackMove(int side, MoveWord move);
void PlayNullMove(int side);
void TakeBackNullMove(int side);

// True while one more game move still leaves room in GameHistory for the deepest search
// line; callers that play game moves refuse a move otherwise.
bool GameHasRoomForMove();
