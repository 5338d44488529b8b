// EPD files: reading positions one by one through a stream that stays open between
// commands, and appending the current position.
// Owner: files/epd.cpp. Setting up a board from one EPD/FEN text is board/epd_position.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum EpdFetchMode {
    EpdReadAndShow = 0,  // read the next position and print its id and best moves
    EpdCloseStream = 1,  // close the stream, so the next read starts the file again
    EpdReadQuietly = 2,  // read the next position without printing
};

// 1 when a position was set up from the next line of path (or of the stream already
// open, whatever path says), else 0.
int FetchEpdPosition(const char* path, int mode);

// "epdload"/"load": a file name and an optional position number, or the word "next".
void SeekEpdEntry(const char* text);

// "epdsave"/"save": appends the current position to the file named by the first word.
void AppendEpdPosition(const char* text);

// A board square by square (a1 first) as FEN piece letters, EmptyLetter for an empty square.
using BoardLetters = std::array<char, 64>;
constexpr char EmptyLetter = ' ';
BoardLetters CurrentBoardLetters();

// The four position fields of a FEN (placement, side to move, castling, en passant).
std::string FormatPositionFields(const BoardLetters& men, int side, int castleRights,
                                 int epSquare);

// The current position as one EPD line, without the line end.
std::string FormatEpdPosition();

// 1 when one of the blank-separated words of best begins with the whole of san and goes on
// with no more of a move (a check sign or a comment mark may follow); an empty san
// matches nothing.
int SanMatchesBestMoves(std::string_view san, std::string_view best);
