// The vocabulary every part of the engine speaks: squares, colours, piece codes,
// square sets, the move word and the small constant tables that name them.
#pragma once

#include <array>
#include <cstdint>

using SquareSet = std::uint64_t;  // square s is bit 63 - s: a1 is the top bit, h8 bit 0
using MoveWord = std::int32_t;

// Squares: a1 = 0, b1 = 1, ..., h1 = 7, a2 = 8, ..., h8 = 63.
constexpr int NoSquare = -1;
constexpr int RankOf(int square) { return square >> 3; }  // 0 = rank 1
constexpr int FileOf(int square) { return square & 7; }   // 0 = file a
constexpr int MakeSquare(int file, int rank) { return rank * 8 + file; }

enum SquareName : int {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
};

// Colours: the opponent of c is c ^ 1.
constexpr int White = 0;
constexpr int Black = 1;

// Piece codes carry no colour; the colour of a man is found from the colour sets.
constexpr int Empty = 0;
constexpr int Pawn = 1;
constexpr int Knight = 2;
constexpr int Bishop = 3;
constexpr int Rook = 4;
constexpr int Queen = 5;
constexpr int King = 6;
constexpr int BlackPawn = 7;  // row of EmptyBoardAttacks holding black pawn captures

// Castling rights.
constexpr int WhiteKingSideCastle = 1;
constexpr int WhiteQueenSideCastle = 2;
constexpr int BlackKingSideCastle = 4;
constexpr int BlackQueenSideCastle = 8;

// The move word:
//   bits 0-5    target square
//   bits 6-11   source square
//   bits 12-14  promotion piece code (0 none)
//   bits 15-17  captured piece code, written when the move is played (0 for en passant)
//   0x100000    the whole word of a null move
//   0x200000    castling (the king's two-square step)
//   0x400000    en-passant capture
// Every other bit is 0; the word 0 means no move.
constexpr MoveWord NoMove = 0;
constexpr MoveWord NullMoveWord = 0x100000;
constexpr MoveWord CastleFlag = 0x200000;
constexpr MoveWord EnPassantFlag = 0x400000;
constexpr MoveWord MoveIdentityMask = 0x607FFF;  // the move without its captured-piece bits
constexpr MoveWord TacticalMask = 0x3F000;       // promotion or capture
constexpr MoveWord FromToMask = 0xFFF;           // source and target: the history index
constexpr MoveWord CapturedMask = 0x38000;

constexpr int TargetOf(MoveWord move) { return move & 63; }
constexpr int SourceOf(MoveWord move) { return (move >> 6) & 63; }
constexpr int PromotionOf(MoveWord move) { return (move >> 12) & 7; }
constexpr int CapturedOf(MoveWord move) { return (move >> 15) & 7; }
constexpr MoveWord MakeMove(int source, int target) { return target | (source << 6); }

constexpr MoveWord WhiteCastleKingSide = 0x200106;   // e1g1
constexpr MoveWord WhiteCastleQueenSide = 0x200102;  // e1c1
constexpr MoveWord BlackCastleKingSide = 0x200F3E;   // e8g8
constexpr MoveWord BlackCastleQueenSide = 0x200F3A;  // e8c8

constexpr char SquareNames[64][3] = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2",
    "f2", "g2", "h2", "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4",
    "c4", "d4", "e4", "f4", "g4", "h4", "a5", "b5", "c5", "d5", "e5", "f5", "g5",
    "h5", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6", "a7", "b7", "c7", "d7",
    "e7", "f7", "g7", "h7", "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
};
constexpr char PieceLetters[8] = " PNBRQK";
constexpr char PieceLettersLower[8] = " pnbrqk";
constexpr char FileLetters[9] = "abcdefgh";
constexpr char RankDigits[9] = "12345678";

constexpr std::array<int, 7> MaterialValue = {0, 100, 350, 350, 550, 1100, 2000};
constexpr std::array<int, 7> IsSlider = {0, 0, 0, 1, 1, 1, 0};

constexpr std::array<int, 64> StartLayout = {
    4, 2, 3, 5, 6, 3, 2, 4,  //
    1, 1, 1, 1, 1, 1, 1, 1,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 1, 1, 1, 1, 1, 1,  //
    4, 2, 3, 5, 6, 3, 2, 4,  //
};
