#include "board/notation.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/diagram.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "state/engine_flags.h"

char SanText[8];
char CoordinateText[6];

namespace {

constexpr int MaxMoveTextLength = 127;
constexpr char Blank = ' ';

bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }
int SquareFromText(char file, char rank) { return MakeSquare(file - 'a', rank - '1'); }
bool AdjacentFiles(char a, char b) { return a - b == 1 || b - a == 1; }

bool HoldsOwn(int side, int piece, int square) {
    return square >= 0 && square < 64 && (Board.pieceSets[side][piece] & SquareBit[square]);
}

// What a piece move's SAN adds between the letter and the target to tell it from the other
// moves of the list that bring a man of the same kind to the same target: nothing, the
// source's file when that alone tells them apart, else its rank when that alone does, else
// both.
struct Disambiguation {
    bool file = false, rank = false;
};

Disambiguation DisambiguationFor(MoveWord move, int ply, int side, int piece) {
    Disambiguation needed;
    if (PopCount64(Board.pieceSets[side][piece]) < 2) return needed;
    const int from = SourceOf(move);
    bool other_found = false, file_shared = false, rank_shared = false;
    for (int i = MoveListBounds[ply]; i < MoveListBounds[ply + 1]; ++i) {
        const MoveWord other = MoveStack[i].move;
        const int other_from = SourceOf(other);
        if (TargetOf(other) != TargetOf(move) || other_from == from ||
            PieceOnSquare[other_from] != piece) {
            continue;
        }
        other_found = true;
        file_shared |= FileOf(other_from) == FileOf(from);
        rank_shared |= RankOf(other_from) == RankOf(from);
    }
    if (!other_found) return needed;
    needed.file = !file_shared || rank_shared;
    needed.rank = file_shared;
    return needed;
}

// '+' or '#' when the move gives check, '\0' otherwise.
char CheckMark(MoveWord move, int ply) {
    const int side = Board.sideToMove, opp = side ^ 1;
    MoveWord played = move;
    PlayMove(side, played);
    char mark = '\0';
    if (SquareAttackedBy(Board.kingSquare[opp], side)) {
        MoveListBounds[ply + 2] = MoveListBounds[ply + 1];
        GenerateCheckEvasions(ply + 1);
        const int evasions = MoveListBounds[ply + 2] - MoveListBounds[ply + 1];
        GenCnt -= evasions;
        mark = evasions == 0 ? '#' : '+';
    }
    TakeBackMove(opp, played);
    return mark;
}

// Copies the text without "x", "+", "=" and blanks, then drops a final "#", "+" or "=".
void CleanMoveText(const char* text, char* cleaned) {
    int length = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == 'x' || *c == '+' || *c == '=' || std::isspace(static_cast<unsigned char>(*c))) {
            continue;
        }
        cleaned[length++] = *c;
    }
    if (length > 0 && std::strchr("#+=", cleaned[length - 1])) --length;
    cleaned[length] = 0;
}

void ReportAmbiguity(const char* text, const char* cleaned) {
    std::printf("Ambiguous move: %s %s\n", text, cleaned);
    DrawBoardText();
}

// The single match among the candidate moves, or none; two or more are reported.
struct MatchCollector {
    MoveEntry* found = nullptr;
    int count = 0;
    void Offer(MoveEntry* entry) {
        if (!entry) return;
        if (count++ == 0) found = entry;
    }
    MoveEntry* Result(const char* text, const char* cleaned) const {
        if (count > 1) ReportAmbiguity(text, cleaned);
        return count == 1 ? found : nullptr;
    }
};

// The king's target square of a castling text, NoSquare for any other text.
int CastlingTarget(const char* s, int side) {
    const int king = side == White ? E1 : E8;
    for (const char* spelling : {"O-O", "o-o", "0-0"}) {
        if (!std::strcmp(s, spelling)) return king + 2;
    }
    for (const char* spelling : {"O-O-O", "o-o-o", "0-0-0"}) {
        if (!std::strcmp(s, spelling)) return king - 2;
    }
    return NoSquare;
}

// Texts that begin with a file letter: coordinates and the pawn forms.
MoveEntry* ParsePawnOrCoordinates(const char* text, const char* s, int side) {
    const int length = static_cast<int>(std::strlen(s));
    const int forward = side == White ? 8 : -8;
    if (IsRankDigit(s[1]) && IsFileLetter(s[2]) && IsRankDigit(s[3])) {
        const char letter = length == 5 ? s[4] : Blank;
        return FindMoveBySquares(SquareFromText(s[0], s[1]), SquareFromText(s[2], s[3]), letter);
    }
    if (IsRankDigit(s[1])) {  // a push: one step, else the double step
        const int target = SquareFromText(s[0], s[1]);
        const int one_behind = target - forward, two_behind = target - 2 * forward;
        if (one_behind < 1 || one_behind > 63) return nullptr;
        if (HoldsOwn(side, Pawn, one_behind)) {
            return FindMoveBySquares(one_behind, target, length == 2 ? Blank : s[2]);
        }
        if (two_behind < 1 || two_behind > 63 || !HoldsOwn(side, Pawn, two_behind)) return nullptr;
        return FindMoveBySquares(two_behind, target, Blank);
    }
    if (!IsFileLetter(s[1]) || !AdjacentFiles(s[0], s[1])) return nullptr;
    if (IsRankDigit(s[2])) {  // a capture with its target square
        const int target = SquareFromText(s[1], s[2]);
        const int source_rank = RankOf(target) - (side == White ? 1 : -1);
        if (source_rank < 0 || source_rank > 7) return nullptr;
        // Only a pawn makes this move: a piece on that square must not be taken for one.
        const int source = MakeSquare(s[0] - 'a', source_rank);
        if (!HoldsOwn(side, Pawn, source)) return nullptr;
        return FindMoveBySquares(source, target, length == 4 ? s[3] : Blank);
    }
    // The abbreviated capture ("ed"): every pawn of the file that can capture that way.
    const int file_step = s[1] - s[0];
    const int diagonal = forward + file_step;
    const int ep = Board.epSquare;
    SquareSet targets = 0;
    SquareSet pawns = Board.pieceSets[side][Pawn] & FileMask[s[0] - 'a'];
    while (pawns) {
        const int from = FirstSquareOf(pawns);
        pawns &= SquareClear[from];
        const int to = from + diagonal;
        if (to < 0 || to > 63) continue;
        if ((Board.colourSets[side ^ 1] & SquareBit[to]) || to == ep) targets |= SquareBit[to];
    }
    if (!targets) return nullptr;
    if (PopCount64(targets) > 1) {
        ReportAmbiguity(text, s);
        return nullptr;
    }
    const int target = FirstSquareOf(targets);
    return FindMoveBySquares(target - diagonal, target, length == 3 ? s[2] : Blank);
}

// "NB": every man of the first kind against every enemy man of the second, with a line of
// "Trying" per pair.
MoveEntry* ParseTrialForm(const char* text, const char* s, int side, int attacker, int victim) {
    char letter = Blank;
    if (s[2]) {
        if (!PieceFromLetter(s[2]) || s[3]) return nullptr;
        letter = s[2];
    }
    MatchCollector matches;
    SquareSet attackers = Board.pieceSets[side][attacker];
    while (attackers) {
        const int from = FirstSquareOf(attackers);
        attackers &= SquareClear[from];
        SquareSet victims = Board.pieceSets[side ^ 1][victim];
        while (victims) {
            const int to = FirstSquareOf(victims);
            victims &= SquareClear[to];
            std::printf("Trying %s: ", MoveToCoordinates(MakeMove(from, to)));
            MoveEntry* entry = FindMoveBySquares(from, to, letter);
            std::fputs(entry ? "Y  " : "N  ", stdout);
            matches.Offer(entry);
        }
    }
    return matches.Result(text, s);
}

MoveEntry* ParsePieceMove(const char* text, const char* s, int side, int piece) {
    SquareSet candidates = Board.pieceSets[side][piece];
    int target = NoSquare;
    if (IsRankDigit(s[1])) {
        if (!IsFileLetter(s[2]) || !IsRankDigit(s[3])) return nullptr;
        candidates &= RankMask[s[1] - '1'];
        target = SquareFromText(s[2], s[3]);
    } else if (IsFileLetter(s[1]) && IsFileLetter(s[2])) {
        if (!IsRankDigit(s[3])) return nullptr;
        candidates &= FileMask[s[1] - 'a'];
        target = SquareFromText(s[2], s[3]);
    } else if (IsFileLetter(s[1]) && IsRankDigit(s[2])) {
        // With a second square the first names the source ("Qa1b2", the form SAN writes
        // when neither the file nor the rank alone tells the pieces apart).
        if (IsFileLetter(s[3]) && IsRankDigit(s[4])) {
            candidates &= SquareBit[SquareFromText(s[1], s[2])];
            target = SquareFromText(s[3], s[4]);
        } else {
            target = SquareFromText(s[1], s[2]);
        }
    } else {
        return nullptr;
    }
    MatchCollector matches;
    while (candidates) {
        const int from = FirstSquareOf(candidates);
        candidates &= SquareClear[from];
        matches.Offer(FindMoveBySquares(from, target, Blank));
    }
    return matches.Result(text, s);
}

}  // namespace

void FormatMoveSan(MoveWord move, int ply) {
    const int from = SourceOf(move), to = TargetOf(move);
    if (move & CastleFlag) {
        std::snprintf(SanText, sizeof SanText, "%s", (to == G1 || to == G8) ? "O-O" : "O-O-O");
        return;
    }
    const int side = Board.sideToMove;
    const int piece = PieceOnSquare[from];
    const bool target_held = PieceOnSquare[to] != Empty;
    char* text = SanText;  // at most 7 characters: exd8=Q+, Qa1xb2+
    int n = 0;
    if (piece == Pawn) {
        if (target_held || to == Board.epSquare) {
            text[n++] = FileLetters[FileOf(from)];
            text[n++] = 'x';
        }
        text[n++] = SquareNames[to][0];
        text[n++] = SquareNames[to][1];
        if (PromotionOf(move)) {
            text[n++] = '=';
            text[n++] = PieceLetters[PromotionOf(move)];
        }
    } else {
        text[n++] = PieceLetters[piece];
        const Disambiguation needed = DisambiguationFor(move, ply, side, piece);
        if (needed.file) text[n++] = FileLetters[FileOf(from)];
        if (needed.rank) text[n++] = RankDigits[RankOf(from)];
        if (target_held) text[n++] = 'x';
        text[n++] = SquareNames[to][0];
        text[n++] = SquareNames[to][1];
    }
    text[n++] = CheckMark(move, ply);
    text[n] = '\0';
}

MoveEntry* ParseMoveText(const char* text) {
    MoveListBounds[2] = MoveListBounds[1];
    GenerateAllMoves(1);
    RemoveIllegalMoves();

    if (std::strlen(text) > MaxMoveTextLength) return nullptr;
    char s[MaxMoveTextLength + 1];
    CleanMoveText(text, s);
    const int side = Board.sideToMove;

    const int castling_target = CastlingTarget(s, side);
    if (castling_target != NoSquare) {
        // Only the king's castling step: not a rook or queen that happens to go e1-g1.
        MoveEntry* entry = FindMoveBySquares(side == White ? E1 : E8, castling_target, Blank);
        return entry && (entry->move & CastleFlag) ? entry : nullptr;
    }
    if (IsFileLetter(s[0])) return ParsePawnOrCoordinates(text, s, side);
    const int piece = PieceFromLetter(s[0]);
    if (piece == Empty) return nullptr;
    const int victim = PieceFromLetter(s[1]);
    if (victim != Empty) return ParseTrialForm(text, s, side, piece, victim);
    return ParsePieceMove(text, s, side, piece);
}

int PieceFromLetter(char letter) {
    switch (letter) {
        case 'P': case 'p': return Pawn;
        case 'N': case 'n': return Knight;
        case 'B': return Bishop;  // a lower-case b is a file
        case 'R': case 'r': return Rook;
        case 'Q': case 'q': return Queen;
        case 'K': case 'k': return King;
        default: return Empty;
    }
}

MoveEntry* FindMoveBySquares(int from, int to, char letter) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int i = MoveListBounds[1]; i < MoveListBounds[2]; ++i) {
        const MoveWord move = MoveStack[i].move;
        if (SourceOf(move) == from && TargetOf(move) == to &&
            PieceLetters[PromotionOf(move)] == wanted) {
            return &MoveStack[i];
        }
    }
    return nullptr;
}

const char* MoveToCoordinates(MoveWord move) {
    const char* from = SquareNames[SourceOf(move)];
    const char* to = SquareNames[TargetOf(move)];
    const int promotion = PromotionOf(move);
    CoordinateText[0] = from[0];
    CoordinateText[1] = from[1];
    CoordinateText[2] = to[0];
    CoordinateText[3] = to[1];
    CoordinateText[4] = promotion == Empty           ? '\0'
                        : FlagIsSet(XboardMode) ? PieceLettersLower[promotion]
                                                : PieceLetters[promotion];
    CoordinateText[5] = '\0';
    return CoordinateText;
}
