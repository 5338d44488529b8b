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
    // A request to end the program stops the run after the position being searched.
    while (!EndIsRequested() && FetchEpdPosition(path, EpdReadAndShow)) {
        ClearUnrealEnPassantSquare();
        ResetGameState();
        ++total;
        DrawBoardText();
        // A position that is not searched (no legal move, or no legal kings) writes no SAN:
        // it must not be judged by the search before it.
        SanText[0] = '\0';
        OwnSearchRunning.store(true);
        if (!EndIsRequested()) Iterate();
        OwnSearchRunning.store(false);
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
