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
// What isspace takes for white space in the C locale, which the program never leaves.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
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
        if (*c == 'x' || *c == '+' || *c == '=' || IsWhiteSpace(*c)) continue;
        cleaned[length++] = *c;
    }
    if (length > 0) {
        const char last = cleaned[length - 1];
        if (last == '#' || last == '+' || last == '=') --length;
    }
    cleaned[length] = 0;
}

void ReportAmbiguity(const char* text, const char* cleaned) {
    std::printf("Ambiguous move: %s %s\n", text, cleaned);
    DrawBoardText();
}

// The two ways to find the move of a source, a target and a promotion letter. A reader of
// single lines looks it up in the root list it has just rebuilt, and reports what it cannot
// read; a reader of whole games tests only the one move those squares name, and leaves every
// text whose reading prints something to the first (Reports false).
struct RootListLookup {
    static constexpr bool Reports = true;
    MoveEntry* Find(int from, int to, char letter) const { return FindMoveBySquares(from, to, letter); }
};

// The promotion code of a promotion letter in either case, Empty for a blank, -1 for a letter
// that no generated move carries.
int PromotionFromLetter(char letter) {
    switch (letter) {
        case Blank: return Empty;
        case 'N': case 'n': return Knight;
        case 'B': case 'b': return Bishop;
        case 'R': case 'r': return Rook;
        case 'Q': case 'q': return Queen;
        default: return -1;
    }
}

struct DirectLookup {
    static constexpr bool Reports = false;
    // The move FindMoveBySquares would find in the rebuilt root list: the word the generators
    // write for these squares, when it fits the position and passes the same legality test.
    MoveWord Find(int from, int to, char letter) const {
        const int promotion = PromotionFromLetter(letter);
        if (from < 0 || from > 63 || to < 0 || to > 63 || promotion < 0) return NoMove;
        MoveWord move = MakeMove(from, to) | promotion << 12;
        const int piece = PieceOnSquare[from];
        if (piece == King && (to - from == 2 || from - to == 2)) move |= CastleFlag;
        if (piece == Pawn && to == Board.epSquare && FileOf(to) != FileOf(from)) move |= EnPassantFlag;
        if (!MoveFitsPosition(move)) return NoMove;
        const int side = Board.sideToMove;
        MoveWord played = move;
        return LeavesKingAttacked(side, Board.kingSquare[side], played) ? NoMove : move;
    }
};

MoveWord WordOf(const MoveEntry* entry) { return entry->move; }
MoveWord WordOf(MoveWord move) { return move; }

// The single match among the candidate moves, or none; two or more are reported.
template <typename Lookup, typename Found>
struct MatchCollector {
    Found found{};
    int count = 0;
    void Offer(Found match) {
        if (!match) return;
        if (count++ == 0) found = match;
    }
    Found Result(const char* text, const char* cleaned) const {
        if (count > 1 && Lookup::Reports) ReportAmbiguity(text, cleaned);
        return count == 1 ? found : Found{};
    }
};

// What a lookup's Find gives: a root-list entry or a move word, none being null or NoMove.
template <typename Lookup>
using FoundBy = decltype(Lookup{}.Find(0, 0, Blank));

// The king's target square of a castling text, NoSquare for any other text.
int CastlingTarget(const char* s, int side) {
    if (s[0] != 'O' && s[0] != 'o' && s[0] != '0') return NoSquare;  // most texts: no compare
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
template <typename Lookup>
FoundBy<Lookup> ParsePawnOrCoordinates(const char* text, const char* s, int side, Lookup lookup) {
    const int length = static_cast<int>(std::strlen(s));
    const int forward = side == White ? 8 : -8;
    if (IsRankDigit(s[1]) && IsFileLetter(s[2]) && IsRankDigit(s[3])) {
        const char letter = length == 5 ? s[4] : Blank;
        return lookup.Find(SquareFromText(s[0], s[1]), SquareFromText(s[2], s[3]), letter);
    }
    if (IsRankDigit(s[1])) {  // a push: one step, else the double step
        const int target = SquareFromText(s[0], s[1]);
        const int one_behind = target - forward, two_behind = target - 2 * forward;
        if (one_behind < 1 || one_behind > 63) return {};
        if (HoldsOwn(side, Pawn, one_behind)) {
            return lookup.Find(one_behind, target, length == 2 ? Blank : s[2]);
        }
        if (two_behind < 1 || two_behind > 63 || !HoldsOwn(side, Pawn, two_behind)) return {};
        return lookup.Find(two_behind, target, Blank);
    }
    if (!IsFileLetter(s[1]) || !AdjacentFiles(s[0], s[1])) return {};
    if (IsRankDigit(s[2])) {  // a capture with its target square
        const int target = SquareFromText(s[1], s[2]);
        const int source_rank = RankOf(target) - (side == White ? 1 : -1);
        if (source_rank < 0 || source_rank > 7) return {};
        // Only a pawn makes this move: a piece on that square must not be taken for one.
        const int source = MakeSquare(s[0] - 'a', source_rank);
        if (!HoldsOwn(side, Pawn, source)) return {};
        return lookup.Find(source, target, length == 4 ? s[3] : Blank);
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
    if (!targets) return {};
    if (PopCount64(targets) > 1) {
        if (Lookup::Reports) ReportAmbiguity(text, s);
        return {};
    }
    const int target = FirstSquareOf(targets);
    return lookup.Find(target - diagonal, target, length == 3 ? s[2] : Blank);
}

// "NB": every man of the first kind against every enemy man of the second, with a line of
// "Trying" per pair.
MoveEntry* ParseTrialForm(const char* text, const char* s, int side, int attacker, int victim) {
    char letter = Blank;
    if (s[2]) {
        if (!PieceFromLetter(s[2]) || s[3]) return nullptr;
        letter = s[2];
    }
    MatchCollector<RootListLookup, MoveEntry*> matches;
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

template <typename Lookup>
FoundBy<Lookup> ParsePieceMove(const char* text, const char* s, int side, int piece, Lookup lookup) {
    SquareSet candidates = Board.pieceSets[side][piece];
    int target = NoSquare;
    if (IsRankDigit(s[1])) {
        if (!IsFileLetter(s[2]) || !IsRankDigit(s[3])) return {};
        candidates &= RankMask[s[1] - '1'];
        target = SquareFromText(s[2], s[3]);
    } else if (IsFileLetter(s[1]) && IsFileLetter(s[2])) {
        if (!IsRankDigit(s[3])) return {};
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
        return {};
    }
    MatchCollector<Lookup, FoundBy<Lookup>> matches;
    while (candidates) {
        const int from = FirstSquareOf(candidates);
        candidates &= SquareClear[from];
        matches.Offer(lookup.Find(from, target, Blank));
    }
    return matches.Result(text, s);
}

// The reading of a text once cleaned, the same for both lookups.
template <typename Lookup>
FoundBy<Lookup> ReadMoveText(const char* text, const char* s, Lookup lookup) {
    const int side = Board.sideToMove;
    const int castling_target = CastlingTarget(s, side);
    if (castling_target != NoSquare) {
        // Only the king's castling step: not a rook or queen that happens to go e1-g1.
        const FoundBy<Lookup> found = lookup.Find(side == White ? E1 : E8, castling_target, Blank);
        return found && (WordOf(found) & CastleFlag) ? found : FoundBy<Lookup>{};
    }
    if (IsFileLetter(s[0])) return ParsePawnOrCoordinates(text, s, side, lookup);
    const int piece = PieceFromLetter(s[0]);
    if (piece == Empty) return {};
    const int victim = PieceFromLetter(s[1]);
    if (victim != Empty) {
        // Its "Trying" lines are printed for every text of this shape.
        if constexpr (Lookup::Reports) return ParseTrialForm(text, s, side, piece, victim);
        return {};
    }
    return ParsePieceMove(text, s, side, piece, lookup);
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
    return ReadMoveText(text, s, RootListLookup{});
}

MoveWord QuickMoveFromText(const char* text) {
    if (std::strlen(text) > MaxMoveTextLength) return NoMove;
    char s[MaxMoveTextLength + 1];
    CleanMoveText(text, s);
    return ReadMoveText(text, s, DirectLookup{});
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
