// perft [--divide] 'FEN' DEPTH: prints the leaf count of the legal-move tree on its last
// line; with --divide, each root move in coordinates with its count before it. The time
// taken goes to standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "board/epd_position.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "interface/startup.h"
#include "state/engine_flags.h"
#include "support/perft.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: perft [--divide] 'FEN' DEPTH\n");
    return 2;
}

// Counts below each legal root move, printing one line per move.
std::uint64_t Divide(int depth, bool& room) {
    MoveListBounds[2] = MoveListBounds[1];
    GenerateAllMoves(1);
    RemoveIllegalMoves();
    const int side = Board.sideToMove;
    std::uint64_t total = 0;
    for (int i = MoveListBounds[1]; i < MoveListBounds[2] && room; ++i) {
        MoveWord& move = MoveStack[i].move;
        PlayMove(side, move);
        const std::uint64_t leaves = Perft(depth - 1, 2, room);
        TakeBackMove(side ^ 1, move);
        std::printf("%s: %llu\n", MoveToCoordinates(move), static_cast<unsigned long long>(leaves));
        total += leaves;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const bool divide = argc > 1 && std::strcmp(argv[1], "--divide") == 0;
    const int first = divide ? 2 : 1;
    if (argc != first + 2) return Usage();
    char* end = nullptr;
    const long depth = std::strtol(argv[first + 1], &end, 10);
    if (end == argv[first + 1] || *end != '\0' || depth < 0 || depth >= MaxPly) {
        std::fprintf(stderr, "perft: depth must be a number from 0 to %d\n", MaxPly - 1);
        return 2;
    }

    // Engine mode keeps start-up quiet and writes promotions in lower case (e7e8q).
    SetFlags(XboardMode);
    RunStartupInitialization(/*launch_input_thread=*/false);
    if (SetBoardFromEpd(argv[first]) != 0) {
        std::fprintf(stderr, "perft: malformed position: %s\n", argv[first]);
        return 1;
    }
    ClearUnrealEnPassantSquare();
    GamePly = -1;

    const auto start = std::chrono::steady_clock::now();
    bool room = true;
    const std::uint64_t leaves = divide && depth > 0 ? Divide(static_cast<int>(depth), room)
                                                     : Perft(static_cast<int>(depth), 1, room);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!room) {
        std::fprintf(stderr, "perft: the tree is too deep for the move store\n");
        return 1;
    }
    std::fprintf(stderr, "%.3f s, %.0f nodes per second\n", seconds,
                 seconds > 0 ? static_cast<double>(leaves) / seconds : 0.0);
    std::printf("%llu\n", static_cast<unsigned long long>(leaves));
    return 0;
}
