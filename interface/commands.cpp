/*
 * Turns the line held in InputLine into an action. DispatchInputLine cuts it into the overlapping
 * views of CommandWords, looks up the first word in CommandRows and calls the handler found, which
 * takes its arguments from the same views. A line without a keyword goes to PlayTypedMove, which
 * plays it as a move, records it and sets ComputerToMove, or prints why it could not. The views
 * point into InputLine itself, so the line is emptied only after the handler has returned.
 */
#include "interface/commands.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/diagram.h"
#include "board/history.h"
#include "board/notation.h"
#include "interface/book_commands.h"
#include "interface/clock_commands.h"
#include "interface/game_commands.h"
#include "interface/input_thread.h"
#include "interface/opponent_commands.h"
#include "interface/position_commands.h"
#include "interface/program_info.h"
#include "interface/protocol.h"
#include "interface/show_command.h"
#include "interface/test_command.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/log_stream.h"

namespace {

// One row per keyword in scan order; the numbers are the rows' places in the full table.
constexpr CommandEntry CommandRows[] = {
    {"?", IgnoreCommand},          // 1
    {"accepted", IgnoreCommand},   // 2
    {"activate", HandleActivate},  // 3
    {"analyze", HandleAnalyze},    // 4
    {"bk", HandleBk},              // 5
    {"black", HandleBlack},        // 6
    {"book", HandleBook},          // 7
    {"computer", IgnoreCommand},   // 8
    {"depth", HandleDepth},        // 9
    {"draw", IgnoreCommand},       // 10
    {"easy", HandleEasy},          // 11
    {"edit", HandleEdit},          // 12
    {"epd", HandleEpd},            // 13
    {"epdload", HandleEpdload},    // 14
    {"epdsave", HandleEpdsave},    // 15
    {"exit", HandleExit},          // 16
    {"force", HandleForce},        // 17
    {"go", HandleGo},              // 18
    {"hard", HandleHard},          // 19
    {"hash", HandleHash},          // 20
    {"hashsize", HandleHashsize},  // 21
    {"help", HandleHelp},          // 22
    {"hint", HandleHint},          // 23
    {"level", HandleLevel},        // 24
    {"list", HandleList},          // 25
    {"load", HandleEpdload},       // 26
    {"manual", HandleForce},       // 27
    {"memory", HandleMemory},      // 28
    {"name", HandleName},          // 29
    {"new", HandleNew},            // 30
    {"nopost", HandleNopost},      // 31
    {"nps", HandleNps},            // 32
    {"null", HandleNull},          // 33
    {"otim", HandleOtim},          // 34
    {"pgnload", HandlePgnload},    // 35
    {"pgnsave", HandlePgnsave},    // 36
    {"ping", HandlePing},          // 37
    {"post", HandlePost},          // 38
    {"protover", HandleProtover},  // 39
    {"quit", HandleQuit},          // 40
    {"random", IgnoreCommand},     // 41
    {"rating", HandleRating},      // 42
    {"rejected", IgnoreCommand},   // 43
    {"remove", HandleRemove},      // 44
    {"result", HandleResult},      // 45
    {"save", HandleEpdsave},       // 46
    {"sd", HandleDepth},           // 47
    {"setboard", HandleSetboard},  // 48
    {"show", HandleShow},          // 49
    {"solve", HandleSolve},        // 50
    {"solveepd", HandleSolve},     // 51
    {"st", HandleSt},              // 52
    {"switch", HandleSwitch},      // 53
    {"test", HandleTest},          // 54
    {"time", HandleTime},          // 55
    {"undo", HandleUndo},          // 56
    {"usage", PrintUsage},         // 57
    {"variant", IgnoreCommand},    // 58
    {"version", PrintVersion},     // 59
    {"white", HandleWhite},        // 60
    {"xboard", HandleXboard},      // 61
};

// isspace is undefined for negative values other than EOF, which a plain char can hold for bytes
// above 127, hence the cast.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }

const CommandEntry* FindCommand(const char* line) {
    if (*line == 0) return nullptr;  // a blank line names no command
    for (const CommandEntry& entry : CommandTable)
        if (MatchKeyword(line, entry.keyword)) return &entry;
    return nullptr;
}

// The flush matters when standard output is a pipe: it is then fully buffered, and the answer
// would otherwise wait there.
void ReportLine(const char* label, const char* text) {
    std::printf("%s: %s\n", label, text);
    std::fflush(stdout);
}

// A line that names no command: play it when it is a legal move, else say why not.
void PlayTypedMove(const char* text) {
    // An empty text skips the parser and ends as an unknown command, since LooksLikeMove rejects
    // it too.
    MoveEntry* entry = *text ? ParseMoveText(text) : nullptr;
    if (entry == nullptr) {
        ReportLine(LooksLikeMove(text) ? "Illegal move" : "Error (unknown command)", text);
        return;
    }
    // Tested before anything changes, so a refused move leaves the board, the move count and the
    // record untouched.
    if (!GameHasRoomForMove()) {
        ReportLine("Error (game record full)", text);
        return;
    }
    const int mover = Board.sideToMove;
    FormatMoveSan(entry->move, 1);  // before the move: SAN describes it from this position
    // When the count reaches 0 the next control starts: with TCMove 40, a count of 1 drops to 0
    // and is set back to 40.
    if (--MoveLimit[mover] == 0) MoveLimit[mover] = TCMove;
    PlayMove(mover, entry->move);
    // GamePly is the index of the last half-move played, so the record is looked up only after
    // PlayMove.
    PlyRecord& record = GameHistory[GamePly];
    std::snprintf(record.san, sizeof record.san, "%s", SanText);
    record.seconds = 0;  // no time of the opponent's to give back on undo

    // Half-moves count from 0, two to a number: GamePly 0 and 1 both give move 1, GamePly 2 gives
    // move 2.
    const int moveNumber = GamePly / 2 + 1;
    if (!FlagIsSet(XboardMode)) {
        std::printf("%d. %s\n", moveNumber, text);
        std::fflush(stdout);
        DrawBoardText();
    }
    // With the log on standard output, this would print the move there a second time.
    if (LogStream != stdout) {
        std::fprintf(LogStream, "%d. %s\n", moveNumber, text);
        std::fflush(LogStream);
    }
    SetFlags(ComputerToMove);
}

}  // namespace

const std::span<const CommandEntry> CommandTable{CommandRows};

std::array<const char*, 3> CommandWords = {"", "", ""};

int MatchKeyword(const char* text, const char* keyword) {
    const std::size_t length = std::strlen(keyword);
    if (std::strncmp(text, keyword, length) != 0) return 0;
    // Equal over length characters means text is at least that long, so this index is within it.
    // For "hashsize 5" and "hash" it finds 's' and rejects; for "hash on" it finds the blank and
    // accepts.
    return text[length] == 0 || IsBlank(text[length]);
}

int LooksLikeMove(const char* text) {
    const char first = text[0];
    const char second = first ? text[1] : 0;
    if (IsFileLetter(first) && (IsRankDigit(second) || second == 'x')) return 1;
    // strchr also finds the terminating zero, so without the first test an empty text would pass
    // as a piece letter.
    if (first != 0 && std::strchr("BKNQR", first) != nullptr &&
        (second == 'x' || IsFileLetter(second) || IsRankDigit(second)))
        return 1;
    return (first == 'o' || first == '0' || first == 'O') && second == '-';
}

void SplitCommandWords(char* line) {
    char* cursor = line;
    // The words are not ended one by one: "level 40 5 0" gives "level 40 5 0", "40 5 0" and "5 0".
    for (const char*& word : CommandWords) {
        while (IsBlank(*cursor)) ++cursor;
        word = cursor;
        while (*cursor != 0 && !IsBlank(*cursor)) ++cursor;
    }
    // Cutting comes last and keeps missing words empty: in "quit\n" the cut is at index 4, while
    // [1] points at the old terminator at index 5.
    char* end = line + std::strlen(line);
    while (end > line && IsBlank(end[-1])) --end;
    *end = 0;
}

void DispatchInputLine() {
    SplitCommandWords(InputLine);
    if (const CommandEntry* command = FindCommand(CommandWords[0]))
        command->handler();
    else
        PlayTypedMove(CommandWords[0]);
    InputLine[0] = 0;
}
