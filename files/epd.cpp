#include "files/epd.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/board.h"
#include "board/diagram.h"
#include "board/notation.h"
#include "board/tables.h"
#include "board/types.h"
#include "files/epd_position.h"
#include "files/file_handle.h"
#include "interface/engine_flags.h"
#include "interface/game_state.h"
#include "search/iterate.h"
#include "search/search_counters.h"

namespace {

// The file that "epdload", "next", "solve" and the "test" benchmarks read through; it stays
// open between commands until its end is reached or a named "epdload" starts it again.
FileHandle EpdStream;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view FirstWord(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(start, end - start);
}

// What follows word, a view into text.
std::string_view TextAfter(std::string_view text, std::string_view word) {
    return text.substr(static_cast<std::size_t>(word.data() + word.size() - text.data()));
}

bool ContinuesMove(std::string_view rest) {
    if (rest.empty()) return false;
    char next = rest.front();
    return std::isalnum(static_cast<unsigned char>(next)) || next == '-' || next == '=';
}

// One whole line without its line end, however long, so that a long line is never taken
// for several positions; the last line counts even without a line feed. Bytes are read one
// by one because a line may hold a NUL before its line feed.
bool ReadEpdLine(std::FILE* stream, std::string& line) {
    line.clear();
    int c = std::getc(stream);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(stream)) line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The position number after the file name; 1 when there is none.
long PositionNumber(std::string_view rest) {
    std::string digits(FirstWord(rest));
    char* end = nullptr;
    long number = std::strtol(digits.c_str(), &end, 10);
    return end == digits.c_str() ? 1 : number;
}

}  // namespace

int FetchEpdPosition(const char* path, int mode) {
    if (mode == EpdCloseStream) {
        // Closing never opens the file, so a missing file is reported once per command.
        EpdStream.reset();
        return 0;
    }
    if (!EpdStream) {
        EpdStream.reset(std::fopen(path, "r"));
        if (!EpdStream) {
            std::printf("Error opening file %s\n", path);
            return 0;
        }
    }
    std::string line;
    while (ReadEpdLine(EpdStream.get(), line)) {
        if (SetBoardFromEpd(line.c_str()) != 0) continue;
        if (mode == EpdReadAndShow) std::printf("\n%s : Best move = %s\n", EpdId, BestMoves);
        return 1;
    }
    EpdStream.reset();
    return 0;
}

void SeekEpdEntry(const char* text) {
    std::string_view nameWord = FirstWord(text);
    std::string name(nameWord);
    if (name != "next") {
        long number = PositionNumber(TextAfter(text, nameWord));
        FetchEpdPosition(name.c_str(), EpdCloseStream);
        // A number of 0 or below skips until the file runs out.
        for (long skipped = 0; number <= 0 || skipped < number - 1; ++skipped) {
            if (!FetchEpdPosition(name.c_str(), EpdReadQuietly)) {
                std::printf("File position exceeded\n");
                // The skipped positions replaced the board: the old game record must go.
                ResetGameState();
                return;
            }
        }
    }
    FetchEpdPosition(name.c_str(), EpdReadAndShow);
    DrawBoardText();
    ResetGameState();
}

std::string FormatEpdPosition() {
    std::string epd;
    for (int rank = 7; rank >= 0; --rank) {
        int emptyRun = 0;
        for (int file = 0; file < 8; ++file) {
            int square = MakeSquare(file, rank);
            int piece = PieceOnSquare[square];
            if (piece == Empty) {
                ++emptyRun;
                continue;
            }
            if (emptyRun > 0) epd += static_cast<char>('0' + emptyRun);
            emptyRun = 0;
            bool black = (Board.colourSets[Black] & SquareBit[square]) != 0;
            epd += black ? PieceLettersLower[piece] : PieceLetters[piece];
        }
        if (emptyRun > 0) epd += static_cast<char>('0' + emptyRun);
        if (rank > 0) epd += '/';
    }
    epd += Board.sideToMove == White ? " w " : " b ";
    constexpr std::array<std::pair<int, char>, 4> Rights = {{{WhiteKingSideCastle, 'K'},
                                                             {WhiteQueenSideCastle, 'Q'},
                                                             {BlackKingSideCastle, 'k'},
                                                             {BlackQueenSideCastle, 'q'}}};
    bool anyRight = false;
    for (auto [right, letter] : Rights) {
        if (Board.castleRights & right) {
            epd += letter;
            anyRight = true;
        }
    }
    if (!anyRight) epd += '-';
    epd += ' ';
    epd += Board.epSquare == NoSquare ? "-" : SquareNames[Board.epSquare];
    epd += " bm 1; id 1;";
    return epd;
}

void AppendEpdPosition(const char* text) {
    std::string name(FirstWord(text));
    FileHandle file(std::fopen(name.c_str(), "a"));
    if (!file) return;
    std::string line = FormatEpdPosition() + "\n";
    std::fputs(line.c_str(), file.get());
}

int SanMatchesBestMoves(std::string_view san, std::string_view best) {
    if (san.empty()) return 0;
    while (!best.empty()) {
        std::string_view word = FirstWord(best);
        if (word.empty()) return 0;
        // What follows the move may be a check sign or a comment mark, but not more of a
        // move: O-O must not pass for O-O-O.
        if (word.starts_with(san) && !ContinuesMove(word.substr(san.size()))) return 1;
        best = TextAfter(best, word);
    }
    return 0;
}

void SolveEpdFile(const char* path) {
    SetFlags(SolveRun);
    int correct = 0;
    int total = 0;
    std::int64_t nodes = 0;
    while (FetchEpdPosition(path, EpdReadAndShow)) {
        ClearUnrealEnPassantSquare();
        ResetGameState();
        ++total;
        DrawBoardText();
        // A position that is not searched (no legal move, or no legal kings) writes no SAN:
        // it must not be judged by the search before it.
        SanText[0] = '\0';
        Iterate();
        nodes += TotalNodes();
        bool solved = SanMatchesBestMoves(SanText, BestMoves);
        if (solved) ++correct;
        std::printf("%s : %s%s %s\n", EpdId, solved ? "Correct:  " : "Incorrect:  ", SanText,
                    BestMoves);
        std::printf("Correct=%d Total=%d\n", correct, total);
        std::fflush(stdout);
    }
    std::printf("\nTotal nodes = %ld\n", static_cast<long>(nodes));
    std::fflush(stdout);
    ClearFlags(SolveRun);
}
