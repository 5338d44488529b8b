// The search benchmark: a fixed set of positions, each searched to a fixed depth from a
// fresh game state, with the total node count, the time and the node rate. A change that
// leaves the search alone leaves the node total alone.
//
// bench --signature searches the same positions less deep and checks every node count and
// chosen move against the recorded ones: it fails at once when an optimisation has changed
// what the search does. It is part of the tests, so it must stay cheap.
#include <array>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/epd_position.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "files/book.h"
#include "interface/startup.h"
#include "search/iterate.h"
#include "search/search_counters.h"
#include "search/thinking.h"
#include "state/clock_settings.h"
#include "state/engine_flags.h"
#include "state/game_state.h"

namespace {

struct BenchPosition {
    const char* fen;
    int depth;
    // The signature run: its depth, and the node count and move it must give.
    int signatureDepth;
    long long signatureNodes;
    const char* signatureMove;
};

constexpr std::array<BenchPosition, 8> Positions = {{
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 11, 8, 124677, "d2d4"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8, 5, 47735, "e2a6"},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8", 10, 7, 103084, "a1c1"},
    {"r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - - 0 1", 10, 7, 79417, "g4e6"},
    {"2rq1rk1/pb2bppp/1p2pn2/8/2PP4/P1N2N2/1B2BPPP/R2Q1RK1 w - - 0 14", 10, 7, 33848, "f3e5"},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 14, 10, 336209, "b4f4"},
    {"8/5pk1/6p1/7p/7P/6P1/r4PK1/1R6 w - - 0 1", 14, 10, 100508, "g2f3"},
    {"8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1", 26, 22, 56832, "a1b2"},
}};

struct SearchResult {
    long long nodes;
    double seconds;
    char move[6];
};

// Searches the position to depth from a fresh game state, as a new game would.
bool Search(const BenchPosition& position, int depth, SearchResult& result) {
    if (SetBoardFromEpd(position.fen) != 0) {
        std::fprintf(stderr, "bench: bad position %s\n", position.fen);
        return false;
    }
    ClearUnrealEnPassantSquare();
    ResetGameState();
    ComputerSide = Board.sideToMove;
    DepthLimit = depth;
    const ClockStamp start = ReadClockStamp();
    Iterate();
    result.seconds = SecondsSince(start);
    result.nodes = TotalNodes();
    std::snprintf(result.move, sizeof result.move, "%s",
                  MoveToCoordinates(RootBestMove & MoveIdentityMask));
    return true;
}

int RunBenchmark() {
    long long totalNodes = 0;
    double totalSeconds = 0;
    for (const BenchPosition& position : Positions) {
        SearchResult result;
        if (!Search(position, position.depth, result)) return 1;
        totalNodes += result.nodes;
        totalSeconds += result.seconds;
        std::printf("depth %2d  nodes %10lld  %6.2f s  %s\n", position.depth, result.nodes,
                    result.seconds, position.fen);
    }
    std::printf("Total nodes: %lld\n", totalNodes);
    std::printf("Time: %.2f s\n", totalSeconds);
    std::printf("Nodes per second: %lld\n",
                totalSeconds > 0 ? static_cast<long long>(totalNodes / totalSeconds) : 0);
    return 0;
}

int RunSignature() {
    long long totalNodes = 0;
    bool same = true;
    for (const BenchPosition& position : Positions) {
        SearchResult result;
        if (!Search(position, position.signatureDepth, result)) return 1;
        totalNodes += result.nodes;
        const bool match = result.nodes == position.signatureNodes &&
                           std::strcmp(result.move, position.signatureMove) == 0;
        std::printf("depth %2d  nodes %8lld  move %-5s  %s%s\n", position.signatureDepth,
                    result.nodes, result.move, position.fen, match ? "" : "  (changed)");
        same = same && match;
    }
    std::printf("Total nodes: %lld\n", totalNodes);
    if (!same) std::printf("The search signature has changed.\n");
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool signature = argc == 2 && std::strcmp(argv[1], "--signature") == 0;
    if (argc > 1 && !signature) {
        std::fprintf(stderr, "usage: bench [--signature]\n");
        return 2;
    }
    RunStartupInitialization(/*launch_input_thread=*/false);
    SetFlags(XboardMode);  // the engine's reply is one line per position
    BookPolicy = 0;
    return signature ? RunSignature() : RunBenchmark();
}
