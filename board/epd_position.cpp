#include "board/epd_position.h"

#include <cctype>
#include <cstring>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/keys.h"
#include "board/movelist.h"
#include "board/tables.h"

char BestMoves[64];
char EpdId[32];

namespace {

constexpr char FieldBreak = ' ';

// Colour and piece code of a FEN piece letter; false for any other character.
bool ReadPieceLetter(char c, int& colour, int& piece) {
    const char* const letters = "PNBRQKpnbrqk";
    const char* found = c ? std::strchr(letters, c) : nullptr;
    if (!found) return false;
    const int index = static_cast<int>(found - letters);
    colour = index < 6 ? White : Black;
    piece = index % 6 + 1;
    return true;
}

void PlaceMan(int colour, int piece, int square) {
    Board.pieceSets[colour][piece] |= SquareBit[square];
    AddToOccupancyCopies(square);
    if (piece != King) Board.material[colour] += MaterialValue[piece];
}

// The piece placement up to the blank that ends it; returns the index of that blank, or
// -1 when the placement is malformed.
int ReadPlacement(const char* text) {
    int rank_base = 56, file = 0;
    for (int i = 0;; ++i) {
        const char c = text[i];
        if (c == FieldBreak) return i;
        if (c == '\0') return -1;
        int colour = White, piece = Empty;
        if (c == '/') {
            rank_base -= 8;
            file = 0;
        } else if (ReadPieceLetter(c, colour, piece)) {
            PlaceMan(colour, piece, rank_base + file);
            ++file;
        } else if (c >= '0' && c <= '9') {
            file += c - '0';
        } else {
            ++file;
        }
        const char next = text[i + 1];
        if (rank_base < 0 && next != FieldBreak) return -1;
        if (file > 8) return -1;
        if (file == 8 && next != '/' && next != FieldBreak) return -1;
    }
}

void DeriveFromPieceSets() {
    for (int colour = White; colour <= Black; ++colour) {
        Board.pieceMaterial[colour] = static_cast<std::int16_t>(
            Board.material[colour] - MaterialValue[Pawn] * PopCount64(Board.pieceSets[colour][Pawn]));
        Board.kingSquare[colour] = static_cast<std::int16_t>(FirstSquareOf(Board.pieceSets[colour][King]));
    }
    UpdateOccupancy();
    RebuildSquareContents();
    MarkDisplacedPieces();
}

bool HasMan(int colour, int piece, int square) {
    return (Board.pieceSets[colour][piece] & SquareBit[square]) != 0;
}

// Each castling right with its FEN letter and the men it needs at home.
struct CastlingRight {
    char letter;
    int right, colour, king, rook;
};
constexpr CastlingRight CastlingRights[] = {
    {'K', WhiteKingSideCastle, White, E1, H1},
    {'Q', WhiteQueenSideCastle, White, E1, A1},
    {'k', BlackKingSideCastle, Black, E8, H8},
    {'q', BlackQueenSideCastle, Black, E8, A8},
};

bool MenAtHome(const CastlingRight& castling) {
    return HasMan(castling.colour, King, castling.king) &&
           HasMan(castling.colour, Rook, castling.rook);
}

// The right a castling letter grants: 0 when its men are not at home, -1 for a letter
// that names no right.
int RightOfLetter(char c) {
    for (const CastlingRight& castling : CastlingRights) {
        if (castling.letter == c) return MenAtHome(castling) ? castling.right : 0;
    }
    return -1;
}

// Side, castling and en-passant fields from `i` (the blank after the placement); returns
// the index where the operations begin, or -1 when a field is malformed.
int ReadStateFields(const char* text, int i) {
    const char side = text[++i];
    if (side != 'w' && side != 'b') return -1;
    Board.sideToMove = side == 'w' ? White : Black;
    if (text[++i] != FieldBreak) return -1;
    for (++i; text[i] != FieldBreak; ++i) {
        if (text[i] == '-') {
            if (text[i + 1] != FieldBreak) return -1;
            ++i;
            break;
        }
        const int right = RightOfLetter(text[i]);
        if (right < 0) return -1;
        Board.castleRights |= static_cast<std::uint16_t>(right);
    }
    const char file = text[++i];
    if (file == '-') return i + 1;
    if (file < 'a' || file > 'h' || (text[i + 1] != '3' && text[i + 1] != '6')) return -1;
    Board.epSquare = static_cast<std::int16_t>(MakeSquare(file - 'a', text[i + 1] - '1'));
    return i + 2;
}

// The value of operation `name` ("bm", "id"): after its first occurrence and any blanks,
// up to `capacity` - 1 characters that are not ";".
void ReadOperation(const char* operations, const char* name, char* value, int capacity) {
    value[0] = '\0';
    const char* at = std::strstr(operations, name);
    if (!at) return;
    at += std::strlen(name);
    while (*at && std::isspace(static_cast<unsigned char>(*at))) ++at;
    int n = 0;
    while (n < capacity - 1 && at[n] && at[n] != ';') {
        value[n] = at[n];
        ++n;
    }
    value[n] = '\0';
}

void FinishPosition() {
    RecomputeHashKeys();
    Phase = PhaseFromMaterial();
}

}  // namespace

int SetBoardFromEpd(const char* text) {
    Board = BoardState{};
    Board.epSquare = NoSquare;

    const int placement_end = ReadPlacement(text);
    DeriveFromPieceSets();
    const int operations = placement_end < 0 ? -1 : ReadStateFields(text, placement_end);
    if (operations < 0) {
        FinishPosition();
        return 1;
    }
    ReadOperation(text + operations, "bm", BestMoves, sizeof BestMoves);
    ReadOperation(text + operations, "id", EpdId, sizeof EpdId);
    FinishPosition();
    return 0;
}

int PositionIsPlausible() {
    if (PopCount64(Board.pieceSets[White][King]) != 1) return 0;
    if (PopCount64(Board.pieceSets[Black][King]) != 1) return 0;
    const int side = Board.sideToMove;
    if (SquareAttackedBy(Board.kingSquare[side ^ 1], side)) return 0;
    const int ep = Board.epSquare;
    if (ep >= 0) {
        const int pawn_square = side == Black ? ep + 8 : ep - 8;
        if (pawn_square < 0 || pawn_square > 63 || !HasMan(side ^ 1, Pawn, pawn_square)) return 0;
    }
    for (const CastlingRight& castling : CastlingRights) {
        if ((Board.castleRights & castling.right) && !MenAtHome(castling)) return 0;
    }
    return 1;
}

void ClearUnrealEnPassantSquare() {
    const int ep = Board.epSquare;
    if (ep < 0) return;
    const int side = Board.sideToMove;
    const int forward = side == White ? 8 : -8;
    const bool on_its_rank = RankOf(ep) == (side == White ? 5 : 2);
    const bool real = on_its_rank && PieceOnSquare[ep] == Empty &&
                      PieceOnSquare[ep + forward] == Empty && HasMan(side ^ 1, Pawn, ep - forward);
    if (real) return;
    PositionKey ^= EnPassantKey[ep];
    Board.epSquare = NoSquare;
}
