// The search benchmark: a fixed set of positions, each searched to a fixed depth from a
// fresh game state, with the total node count, the time and the node rate. A change that
// leaves the search alone leaves the node total alone.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "files/book.h"
#include "files/epd_position.h"
#include "interface/clock_settings.h"
#include "interface/engine_flags.h"
#include "interface/game_state.h"
#include "interface/startup.h"
#include "search/search_counters.h"
#include "search/iterate.h"
#include "search/thinking.h"

namespace {

struct BenchPosition {
    const char* fen;
    int depth;
};

constexpr std::array<BenchPosition, 8> Positions = {{
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 11},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8", 10},
    {"r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - - 0 1", 10},
    {"2rq1rk1/pb2bppp/1p2pn2/8/2PP4/P1N2N2/1B2BPPP/R2Q1RK1 w - - 0 14", 10},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 14},
    {"8/5pk1/6p1/7p/7P/6P1/r4PK1/1R6 w - - 0 1", 14},
    {"8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1", 26},
}};

}  // namespace

int main() {
    RunStartupInitialization(/*launch_input_thread=*/false);
    SetFlags(XboardMode);  // the engine's reply is one line per position
    BookPolicy = 0;

    long long totalNodes = 0;
    double totalSeconds = 0;
    for (const BenchPosition& position : Positions) {
        if (SetBoardFromEpd(position.fen) != 0) {
            std::fprintf(stderr, "bench: bad position %s\n", position.fen);
            return 1;
        }
        ClearUnrealEnPassantSquare();
        ResetGameState();
        ComputerSide = Board.sideToMove;
        DepthLimit = position.depth;
        const ClockStamp start = ReadClockStamp();
        Iterate();
        const double seconds = SecondsSince(start);
        totalNodes += TotalNodes();
        totalSeconds += seconds;
        std::printf("depth %2d  nodes %10lld  %6.2f s  %s\n", position.depth,
                    static_cast<long long>(TotalNodes()), seconds, position.fen);
    }
    std::printf("Total nodes: %lld\n", totalNodes);
    std::printf("Time: %.2f s\n", totalSeconds);
    std::printf("Nodes per second: %lld\n",
                totalSeconds > 0 ? static_cast<long long>(totalNodes / totalSeconds) : 0);
    return 0;
}
