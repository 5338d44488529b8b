#include "files/epd.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/board.h"
#include "board/diagram.h"
#include "board/epd_position.h"
#include "board/start_position.h"
#include "board/tables.h"
#include "board/types.h"
#include "files/file_handle.h"
#include "files/written_file.h"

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

// Longer than any position with its operations: such a line is malformed, and only this
// much of it is ever held, however long it runs.
constexpr std::size_t MaxEpdLineLength = 64 * 1024;

enum class LineRead { Line, TooLong, End };

// One whole line without its line end, so that a long line is never taken for several
// positions; the last line counts even without a line feed. Bytes are read one by one
// because a line may hold a NUL before its line feed.
LineRead ReadEpdLine(std::FILE* stream, std::string& line) {
    line.clear();
    int c = std::getc(stream);
    if (c == EOF) return LineRead::End;
    bool tooLong = false;
    for (; c != EOF && c != '\n'; c = std::getc(stream)) {
        if (line.size() < MaxEpdLineLength)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    if (tooLong) return LineRead::TooLong;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineRead::Line;
}

enum class EpdEntry { Position, TooLongLine, End };

// The next position of the stream (opened from path when none is open), skipping the lines
// that give none; a line too long to read stops the walk too, so that it can be counted as
// the position it would have been. The end of the file closes the stream.
EpdEntry NextEpdEntry(const char* path, int mode) {
    if (!EpdStream) {
        EpdStream.reset(std::fopen(path, "r"));
        if (!EpdStream) {
            std::printf("Error opening file %s\n", path);
            return EpdEntry::End;
        }
    }
    std::string line;
    for (LineRead read; (read = ReadEpdLine(EpdStream.get(), line)) != LineRead::End;) {
        if (read == LineRead::TooLong) return EpdEntry::TooLongLine;
        if (SetBoardFromEpd(line.c_str()) != 0) continue;
        if (mode == EpdReadAndShow) std::printf("\n%s : Best move = %s\n", EpdId, BestMoves);
        return EpdEntry::Position;
    }
    EpdStream.reset();
    return EpdEntry::End;
}

// 1 when the file's last line has no line feed yet; 0 for an empty file and for one that
// cannot be read or sought.
bool LastLineIsOpen(std::FILE* file) {
    if (std::fseek(file, -1, SEEK_END) != 0) return false;
    const int last = std::getc(file);  // EOF when the file cannot be read
    const bool open = last != EOF && last != '\n';
    // Reading a file opened only for writing fails, and that is no failed write.
    std::clearerr(file);
    std::fseek(file, 0, SEEK_END);  // a write after a read must follow a seek
    return open;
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
    for (;;) {
        const EpdEntry entry = NextEpdEntry(path, mode);
        if (entry != EpdEntry::TooLongLine) return entry == EpdEntry::Position;
    }
}

void SeekEpdEntry(const char* text) {
    std::string_view nameWord = FirstWord(text);
    std::string name(nameWord);
    if (name != "next") {
        long number = PositionNumber(TextAfter(text, nameWord));
        FetchEpdPosition(name.c_str(), EpdCloseStream);
        // A number of 0 or below skips until the file runs out.
        for (long skipped = 0; number <= 0 || skipped < number - 1; ++skipped) {
            // A line too long to read counts as one position, so the numbers stay those
            // of the lines of a file that holds a position on every line.
            if (NextEpdEntry(name.c_str(), EpdReadQuietly) == EpdEntry::End) {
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

std::string FormatPositionFields(const BoardLetters& men, int side, int castleRights,
                                 int epSquare) {
    std::string fields;
    for (int rank = 7; rank >= 0; --rank) {
        int emptyRun = 0;
        for (int file = 0; file < 8; ++file) {
            char man = men[MakeSquare(file, rank)];
            if (man == EmptyLetter) {
                ++emptyRun;
                continue;
            }
            if (emptyRun > 0) fields += static_cast<char>('0' + emptyRun);
            emptyRun = 0;
            fields += man;
        }
        if (emptyRun > 0) fields += static_cast<char>('0' + emptyRun);
        if (rank > 0) fields += '/';
    }
    fields += side == White ? " w " : " b ";
    constexpr std::array<std::pair<int, char>, 4> Rights = {{{WhiteKingSideCastle, 'K'},
                                                             {WhiteQueenSideCastle, 'Q'},
                                                             {BlackKingSideCastle, 'k'},
                                                             {BlackQueenSideCastle, 'q'}}};
    bool anyRight = false;
    for (auto [right, letter] : Rights) {
        if (castleRights & right) {
            fields += letter;
            anyRight = true;
        }
    }
    if (!anyRight) fields += '-';
    fields += ' ';
    fields += epSquare == NoSquare ? "-" : SquareNames[epSquare];
    return fields;
}

BoardLetters CurrentBoardLetters() {
    BoardLetters men;
    for (int square = 0; square < 64; ++square) {
        int piece = PieceOnSquare[square];
        bool black = (Board.colourSets[Black] & SquareBit[square]) != 0;
        men[square] = piece == Empty ? EmptyLetter
                      : black        ? PieceLettersLower[piece]
                                     : PieceLetters[piece];
    }
    return men;
}

std::string FormatEpdPosition() {
    return FormatPositionFields(CurrentBoardLetters(), Board.sideToMove, Board.castleRights,
                                Board.epSquare) +
           " bm 1; id 1;";
}

void AppendEpdPosition(const char* text) {
    std::string name(FirstWord(text));
    // Read access tells whether the last line still needs its line feed; a file that can
    // only be written is appended to as it stands.
    FileHandle file(std::fopen(name.c_str(), "a+"));
    if (!file) file.reset(std::fopen(name.c_str(), "a"));
    if (!file) return;
    // A last line without a line feed (as other tools write them) must not take in the new
    // position.
    std::string line = LastLineIsOpen(file.get()) ? "\n" : "";
    line += FormatEpdPosition() + "\n";
    const int error = std::fputs(line.c_str(), file.get()) == EOF ? errno : 0;
    CloseWrittenFile(file.release(), name.c_str(), error);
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
