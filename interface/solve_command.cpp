#include "interface/solve_command.h"

#include <cstdint>
#include <cstdio>

#include "board/diagram.h"
#include "board/epd_position.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "files/epd.h"
#include "interface/input_thread.h"
#include "search/iterate.h"
#include "search/search_counters.h"
#include "state/engine_flags.h"

void SolveEpdFile(const char* path) {
    SetFlags(SolveRun);
    int correct = 0;
    int total = 0;
    std::int64_t nodes = 0;
    // A request to end the program stops the search under way and the run after it; marked
    // as searching before the request is tested, so that a request after the test finds the
    // mark.
    OwnSearchRunning.store(true);
    while (!EndIsRequested() && FetchEpdPosition(path, EpdReadAndShow)) {
        if (EndIsRequested()) break;  // a position never searched is not counted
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
    OwnSearchRunning.store(false);
    std::printf("\nTotal nodes = %ld\n", static_cast<long>(nodes));
    std::fflush(stdout);
    ClearFlags(SolveRun);
}
