// Program entry: options, start-up, the command loop and shutdown.
#include <getopt.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/board.h"
#include "board/history.h"
#include "files/book.h"
#include "interface/commands.h"
#include "interface/input_thread.h"
#include "interface/ponder.h"
#include "interface/program_info.h"
#include "interface/startup.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "state/engine_flags.h"
#include "state/log_stream.h"

namespace {

constexpr option LongOptions[] = {
    {"hashsize", required_argument, nullptr, 's'},
    {"version", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"xboard", no_argument, nullptr, 'x'},
    {"post", no_argument, nullptr, 'p'},
    {"easy", no_argument, nullptr, 'e'},
    {"manual", no_argument, nullptr, 'm'},
    {"debugfile", required_argument, nullptr, 'D'},
    {nullptr, 0, nullptr, 0},
};
constexpr const char* OptionLetters = "ehmpvxs:D:";

struct StartupOptions {
    bool easy = false;     // -e: no thinking on the opponent's time
    bool manual = false;   // -m: start in force mode
    bool post = false;     // -p: show thinking
    bool xboard = false;   // -x: engine-protocol mode
    bool version = false;  // -v: print the version line and stop
    bool usage = false;    // -h or a bad option: print the usage text and fail
    long hashSize = 0;     // -s: requested slots, 0 for the default
};

// Reads the options into options; false when the -s value is no valid number.
bool ReadOptions(int argc, char** argv, StartupOptions& options) {
    int letter;
    while ((letter = getopt_long(argc, argv, OptionLetters, LongOptions, nullptr)) != -1) {
        const bool hasText = optarg != nullptr && *optarg != 0;
        switch (letter) {
            case 'e': options.easy = true; break;
            case 'm': options.manual = true; break;
            case 'p': options.post = true; break;
            case 'x': options.xboard = true; break;
            case 'v': options.version = true; break;
            case 's': {
                if (!hasText) {
                    options.usage = true;
                    break;
                }
                char* end = nullptr;
                errno = 0;
                const long value = std::strtol(optarg, &end, 10);
                if (errno != 0 || *end != 0) {
                    std::printf("Hashsize out of Range or Invalid\n");
                    return false;
                }
                options.hashSize = value;
                break;
            }
            case 'D':  // accepted for compatibility, the file is not used
                if (!hasText) options.usage = true;
                break;
            default:  // -h, an unknown option or a missing argument
                options.usage = true;
                break;
        }
    }
    return true;
}

// Thinking on the opponent's time (or analysis) is wanted now, whether or not a line waits.
bool PonderIsWanted() {
    if (FlagIsSet(QuitRequested) || EndIsRequested()) return false;
    if (FlagIsSet(AnalyzeMode)) return true;
    return PromptPly != -1 && !FlagIsSet(ForceMode | GameEnded) && FlagIsSet(PonderAllowed);
}

bool LineIsWaiting() { return InputReady.load(std::memory_order_acquire) != 0; }

// Thinks on the opponent's time until a line arrives, when that is wanted and no line
// waits. True when a waiting line held that search back or stopped it.
bool PonderUntilLine() {
    if (!PonderIsWanted()) return false;
    if (!LineIsWaiting()) PonderSearch();
    return LineIsWaiting();
}

// The engine thinks about its move and plays it, unless the program is asked to end.
void SearchOwnMove() {
    // Marked before the request is tested: a signal after the test finds the mark and
    // stops the search.
    OwnSearchRunning.store(true);
    if (!EndIsRequested()) {
        if (!FlagIsSet(XboardMode)) {
            std::printf("Thinking...\n");
            std::fflush(stdout);
        }
        Iterate();
        ClearFlags(ComputerToMove);
    }
    OwnSearchRunning.store(false);
}

void RunCommandLoop() {
    bool ponderCutShort = false;
    do {
        WaitForInputLine();
        if (IsStatusRequest(InputLine)) {
            // No analysis search is running to report on. The line is as if it had not
            // come: a search it held back or stopped goes on, one that ended stays ended.
            InputLine[0] = 0;
            ReleaseInputThread();
            if (ponderCutShort) ponderCutShort = PonderUntilLine();
            continue;
        }
        DispatchInputLine();

        // In xboard mode the next command may arrive during the search below; at the
        // console the prompt waits until the reply is complete.
        bool released = false;
        if (FlagIsSet(XboardMode)) {
            ReleaseInputThread();
            released = true;
        }
        if (FlagIsSet(ComputerToMove) && !FlagIsSet(ForceMode | GameEnded | QuitRequested))
            SearchOwnMove();
        PromptPly = GamePly;
        PromptSide = Board.sideToMove;
        if (!released) ReleaseInputThread();

        ponderCutShort = PonderUntilLine();
    } while (!FlagIsSet(QuitRequested));
}

}  // namespace

int main(int argc, char** argv) {
    ProgramPath = argv[0];
    StartupOptions options;
    if (!ReadOptions(argc, argv, options)) return 1;

    // A closed pipe or a file-size limit makes the write fail, which is reported, instead of
    // ending the program before its files are written.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGTERM and SIGHUP end the program only after the lines that came before them.
    InstallEndHandlers();

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    EngineFlags.store(0, std::memory_order_relaxed);
    LogStream = stdout;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "xboard") == 0) SetFlags(XboardMode);
        if (std::strcmp(argv[i], "post") == 0) SetFlags(ShowThinking);
    }
    if (options.xboard) SetFlags(XboardMode);
    if (options.post) SetFlags(ShowThinking);
    if (options.manual) SetFlags(ForceMode);

    PrintVersion();
    if (options.version) return 0;
    if (options.usage) {
        PrintUsage();
        return 1;
    }

    HashSize = 0;
    if (options.hashSize != 0) AdjustHashSize(options.hashSize);
    RunStartupInitialization();
    if (!options.easy) SetFlags(PonderAllowed);
    BookPolicy = 4;
    BookPickCount = 3;

    RunCommandLoop();

    AwaitInputThread();
    ReleaseSearchTables();
    return 0;
}
