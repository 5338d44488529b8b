/*
 * Answers the commands that negotiate with an xboard-style interface and prints the built-in help.
 * The handlers take their argument from CommandWords, and the XboardMode flag that HandleXboard
 * switches decides whether some of them reply. Help has a single source, HelpTable: HandleHelp
 * looks a topic up there and falls back to a list of command words drawn from the same table.
 * Replies go to standard output rather than LogStream, and each is flushed before its handler
 * returns.
 */
#include "interface/protocol.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "interface/commands.h"
#include "interface/program_info.h"
#include "state/engine_flags.h"

namespace {

// A text beginning with a non-blank is a head line (a command and its arguments); the
// texts after it that begin with a blank are its details. Some heads share the details of
// the head right after them.
constexpr std::array<const char*, 121> HelpTable = {
    "^C",
    " Typically the interrupt key stops a search in progress,",
    " makes the move last considered best and returns to the",
    " command prompt",
    "quit",
    " quit the program.",
    "exit",
    " In analysis mode this stops analysis, otherwise it quits the program.",
    "help",
    " Produces a help blurb corresponding to this list of commands.",
    "book",
    " add - compiles book.dat from book.pgn",
    " on - enables use of book",
    " off - disables use of book",
    " worst - play worst move from book",
    " best - play best move from book",
    " prefer - default, same as 'book on'",
    " random - play any move from book",
    "version",
    " prints out the version of this program",
    "pgnsave FILENAME",
    " saves the game so far to the file from memory",
    "pgnload FILENAME",
    " loads the game in the file into memory",
    "force",
    "manual",
    " Makes the program stop moving. You may now enter moves",
    " to reach some position in the future.",
    " ",
    "white",
    " Program plays white",
    "black",
    " Program plays black",
    "go",
    " Computer takes whichever side is on move and begins its",
    " thinking immediately",
    "post",
    " Arranges for verbose thinking output showing variation, score,",
    " time, depth, etc.",
    "nopost",
    " Turns off verbose thinking output",
    "name NAME",
    " Lets you input your name. Also writes the log.nnn and a",
    " corresponding game.nnn file. For details please see",
    " auxillary file format sections.",
    "result",
    " Mostly used by Internet Chess server.",
    "activate",
    " This command reactivates a game that has been terminated automatically",
    " due to checkmate or no more time on the clock. However, it does not",
    " alter those conditions. You would have to undo a move or two or",
    " add time to the clock with level or time in that case.",
    "rating COMPUTERRATING OPPONENTRATING",
    " Inputs the estimated rating for computer and for its opponent",
    "new",
    " Sets up new game (i.e. positions in original positions)",
    "time",
    " Inputs time left in game for computer in hundredths of a second.",
    " Mostly used by Internet Chess server.",
    "hash",
    " on - enables using the memory hash table to speed search",
    " off - disables the memory hash table",
    "hashsize N",
    " Sets the hash table to permit storage of N positions",
    "memory N",
    " Sets the amount of memory used in MegaBytes.",
    "nps N",
    " Sets the node rate.",
    "null",
    " on - enables using the null move heuristic to speed search",
    " off - disables using the null move heuristic",
    "xboard",
    " on - enables use of xboard/winboard",
    " off - disables use of xboard/winboard",
    "depth N",
    " Sets the program to look N ply (half-moves) deep for every",
    " search it performs. If there is a checkmate or other condition",
    " that does not allow that depth, then it will not be ",
    "level MOVES MINUTES INCREMENT",
    " Sets time control to be MOVES in MINUTES with each move giving",
    " an INCREMENT (in seconds, i.e. Fischer-style clock).",
    "load",
    "epdload",
    " Loads a position in EPD format from disk into memory.",
    "save",
    "epdsave",
    " Saves game position into EPD format from memory to disk.",
    "switch",
    " Switches side to move",
    "sd N",
    " Sets the program to look N ply (half-moves) deep for every",
    " search it performs. If there is a checkmate or other condition",
    " that does not allow that depth, then it will not be ",
    "solve FILENAME",
    "solveepd FILENAME",
    " Solves the positions in FILENAME",
    "remove",
    " Backs up two moves in game history",
    "undo",
    " Backs up one move in game history",
    "usage",
    " Display command line syntax",
    "show",
    " board - displays the current board",
    " time - displays the time settings",
    " moves - shows all moves using one call to routine",
    " escape - shows moves that escape from check using one call to routine",
    " noncapture - shows non-capture moves",
    " capture - shows capture moves",
    " eval [or score] - shows the evaluation per piece and overall",
    " game - shows moves in game history",
    " pin - shows pinned pieces",
    "test",
    " movelist - reads in an epd file and shows legal moves for its entries",
    " capture - reads in an epd file and shows legal captures for its entries",
    " movegenspeed - tests speed of move generator",
    " capturespeed - tests speed of capture move generator",
    " eval - reads in an epd file and shows evaluation for its entries",
    " evalspeed tests speed of the evaluator",
    "bk",
    " show moves from opening book.",
};
// An initializer shorter than the declared size leaves null pointers at the end, which the loops
// below would read through; a longer one does not compile. Whoever adds or removes a text must
// therefore change the 121 as well.
static_assert(HelpTable.back() != nullptr, "every help text is filled in");

constexpr int HelpLineWidth = 60;  // the command list breaks once a line grows past this

// A text of one lone blank counts as a detail too, which lets "force" and "manual" end their help
// with an empty-looking line.
bool IsDetailLine(const char* text) { return text[0] == ' '; }

// The help of the first head that begins with topic; false when there is none.
bool PrintTopicHelp(const char* topic) {
    // Comparing only the topic's length lets "hashsize" find "hashsize N" and "nu" find "null".
    // Table order settles ties: "hash" stops at its own head because that stands before "hashsize
    // N".
    const std::size_t length = std::strlen(topic);
    std::size_t row = 0;
    while (row < HelpTable.size() && std::strncmp(HelpTable[row], topic, length) != 0) ++row;
    // Tested before the row is used, since one past the last text is no valid index.
    if (row == HelpTable.size()) return false;
    // For "force" this prints that head, the first loop below passes over "manual", and the second
    // prints the three details after it. The size tests in both loops matter for the last head,
    // whose details run to the end of the table.
    std::puts(HelpTable[row]);
    // A head without details of its own shares those of the next head.
    ++row;
    while (row < HelpTable.size() && !IsDetailLine(HelpTable[row])) ++row;
    while (row < HelpTable.size() && IsDetailLine(HelpTable[row])) std::puts(HelpTable[row++]);
    return true;
}

// Prints the first word of every head in table order, wrapping by a running count of characters.
void PrintCommandList() {
    std::printf("List of commands: (help COMMAND to get more help)\n");
    int column = 0;
    for (const char* text : HelpTable) {
        // Counts the characters before the first blank, or up to the end: 8 for "hashsize N", 0
        // for a detail line, which the next test skips.
        const int wordLength = static_cast<int>(std::strcspn(text, " "));
        if (wordLength == 0) continue;
        // The return value of printf includes the two blanks, so "hashsize" adds 10 to the column.
        column += std::printf("%.*s  ", wordLength, text);
        // Tested after the word is out, so a line may exceed the width by part of a word. The
        // first line stands at 55 after "pgnload"; "force" takes it to 62 and ends it.
        if (column > HelpLineWidth) {
            std::puts("");
            column = 0;
        }
    }
    // Ends the last line, which the loop leaves open unless its final word passed the width.
    std::puts("");
}

}  // namespace

// Has no effect and sends no reply, so a command bound to it is accepted silently.
void IgnoreCommand() {}

// Whatever MatchKeyword does not take as "off" turns the mode on. The command loop tests the flag
// right after the handler returns, so the new mode already governs when this very line is
// released.
void HandleXboard() {
    if (MatchKeyword(CommandWords[1], "off"))
        ClearFlags(XboardMode);
    else
        SetFlags(XboardMode);
}

// Stays silent at the console, so the mode must be on before the request arrives.
void HandleProtover() {
    if (!FlagIsSet(XboardMode)) return;
    // Asks the interface to wait for the full list; the closing done=1 ends that wait, so further
    // features belong between the two.
    std::printf("feature done=0\n");
    std::printf("feature myname=\"%s %s\"\n", ProgramName, RevisionText);
    std::printf("feature setboard=1\n");
    std::printf("feature analyze=1\n");
    // Promises that each ping gets an answer, which HandlePing gives.
    std::printf("feature ping=1\n");
    std::printf("feature draw=0\n");
    // Tells the interface not to send an interrupt signal to get the engine's attention.
    std::printf("feature sigint=0\n");
    std::printf("feature memory=1\n");
    std::printf("feature nps=1\n");
    std::printf("feature variants=\"normal\"\n");
    std::printf("feature done=1\n");
    // Output to a pipe is normally buffered in full, so without the flush the interface could go
    // on waiting for these lines.
    std::fflush(stdout);
}

// Echoes the argument so that the interface can pair reply and request: "ping 7" gives "pong 7".
// PollPendingCommand leaves a ping waiting during the engine's own search, so the answer follows
// the move.
void HandlePing() {
    std::printf("pong %s\n", CommandWords[1]);
    std::fflush(stdout);
}

// In the protocol, tellusererror has the interface show the text to its user; at the console the
// command is passed over in silence.
void HandleEdit() {
    if (!FlagIsSet(XboardMode)) return;
    std::printf("tellusererror command 'edit' not implemented\n");
    std::fflush(stdout);
}

void HandleHelp() {
    const char* topic = CommandWords[1];
    if (*topic != 0) {
        if (PrintTopicHelp(topic)) {
            std::fflush(stdout);
            return;
        }
        // An unknown topic does not return here but goes on to the full list, so the user sees
        // which words exist.
        std::printf("Help for command %s not found\n\n", topic);
    }
    PrintCommandList();
    std::fflush(stdout);
}
