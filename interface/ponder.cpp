#include "interface/ponder.h"

#include <cstdint>
#include <cstring>

#include "board/history.h"
#include "board/keys.h"
#include "interface/clock_commands.h"
#include "interface/input_thread.h"
#include "search/iterate.h"
#include "state/engine_flags.h"
#include "state/game_state.h"

namespace {

// The last position a ponder or analysis search found without a legal move, and so
// announced. Every line restarts that search, and the result must be printed only once.
struct AnnouncedEnd {
    bool valid = false;
    std::uint64_t key = 0;
    int ply = 0;
};
AnnouncedEnd LastAnnouncedEnd;

bool EndAlreadyAnnounced() {
    return LastAnnouncedEnd.valid && LastAnnouncedEnd.key == PositionKey &&
           LastAnnouncedEnd.ply == GamePly;
}

// A prefix test, as the protocol words are matched during a search: "newx" counts as "new".
bool LineBeginsWith(const char* keyword) {
    return std::strncmp(InputLine, keyword, std::strlen(keyword)) == 0;
}

struct SearchSwitch {
    const char* keyword;
    void (*handler)();
};

// Commands that change how the running search reports or behaves, applied at once.
constexpr SearchSwitch SearchSwitches[] = {
    {"post", HandlePost},
    {"nopost", HandleNopost},
    {"easy", HandleEasy},
    {"hard", HandleHard},
};

}  // namespace

void PonderSearch() {
    const std::uint32_t savedFlags = EngineFlags.load(std::memory_order_relaxed);
    const int savedMovesOutOfBook = MovesOutOfBook;
    ClearFlags(ClockControl);
    SetFlags(Pondering);
    const bool announced = EndAlreadyAnnounced();
    if (announced) SetFlags(GameEnded);  // keeps Iterate from printing the result again

    Iterate();

    if (!announced && FlagIsSet(GameEnded) && !(savedFlags & GameEnded))
        LastAnnouncedEnd = {true, PositionKey, GamePly};
    EngineFlags.store(savedFlags, std::memory_order_relaxed);
    MovesOutOfBook = savedMovesOutOfBook;
}

void PollPendingCommand() {
    // A solve searches inside the handler of its own line, which is still pending and is
    // released by the command loop once the handler returns: nothing else can have arrived,
    // and releasing it here would release it twice and lose the next command.
    if (FlagIsSet(SolveRun)) return;

    if (LineBeginsWith("ping")) return;  // answered after the move
    if (LineBeginsWith("?") || LineBeginsWith("force")) {
        SetFlags(StopSearch);
        return;
    }
    // The move the stopped search still plays is not announced: the game it belongs to
    // is over or about to be replaced.
    if (LineBeginsWith("result") || LineBeginsWith("new") || LineBeginsWith("quit")) {
        SetFlags(StopSearch | GameEnded);
        return;
    }
    for (const SearchSwitch& entry : SearchSwitches) {
        if (LineBeginsWith(entry.keyword)) {
            entry.handler();
            break;
        }
    }
    ReleaseInputThread();  // anything else ("time", a move...) is dropped
}
