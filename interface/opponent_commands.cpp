#include "interface/opponent_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/book.h"
#include "files/pgn_writer.h"
#include "files/players.h"
#include "interface/commands.h"
#include "interface/log_files.h"
#include "state/engine_flags.h"
#include "state/log_stream.h"

void HandleName() {
    std::memset(OpponentName, 0, sizeof OpponentName);
    // A 60-character name fills indexes 0 to 48; the zeros set above then terminate it.
    std::strncpy(OpponentName, CommandWords[1], OpponentNameLength);
    OpenNextLogFile();
}

void HandleResult() {
    if (!LogFileIsOpen()) return;  // no "name": the game is not recorded
    const char* text = CommandWords[1];
    std::fprintf(LogStream, "result: %s\n", text);
    CloseLogFile();
    if (!FlagIsSet(XboardMode)) {
        std::printf("Save to %s\n", GamePath);
        std::fflush(stdout);
    }
    // The game file is created now, so that a game that never ends leaves none; it is never
    // one that something else put in the slot meanwhile.
    SaveGameAsNewPgn(GamePath, text);
    TallyOpponentResult(OpponentName, text);
}

void HandleRating() {
    // A missing word is empty text, which atoi turns into 0.
    ComputerRating = std::atoi(CommandWords[1]);
    OpponentRating = std::atoi(CommandWords[2]);
    std::fprintf(LogStream, "my rating = %d, opponent rating = %d\n", ComputerRating,
                 OpponentRating);
    std::fflush(LogStream);
    BookPickCount = 2;
}

void HandleList() {
    const char* key = CommandWords[1];
    if (key[0] == '?') {
        std::printf("name    - list known players alphabetically\n");
        std::printf("score   - list by Tarvix best result first \n");
        std::printf("reverse - list by Tarvix worst result first\n");
        std::fflush(stdout);
        return;
    }
    PrintPlayerTable(*key != 0 ? key : "rscore");
}
