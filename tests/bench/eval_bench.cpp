// The evaluation benchmark: full evaluations of a few middlegame positions, with the pawn
// and piece-part tables warm (the position scored again: the tables serve it) and cold
// (every term worked out every time). Prints evaluations per second.
#include <array>
#include <chrono>
#include <cstdio>

#include "board/board.h"
#include "board/epd_position.h"
#include "board/keys.h"
#include "board/start_position.h"
#include "interface/startup.h"
#include "search/evaluation.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "state/game_state.h"

namespace {

constexpr std::array<const char*, 5> Positions = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
    "r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - - 0 1",
    "2rq1rk1/pb2bppp/1p2pn2/8/2PP4/P1N2N2/1B2BPPP/R2Q1RK1 w - - 0 14",
    "r1b2rk1/pp1nqppp/2p1p3/3pP3/2PP4/P1N2N2/1PQ2PPP/R3KB1R b KQ - 0 11",
};

constexpr int Repeats = 300000;

// Spoils the table entries of the current position, so the next evaluation recomputes them.
void ForgetTableEntries() {
    for (auto* table : PawnHashTable) table[PawnKey & PawnHashIndexMask].phase = -100;
    ForgetPiecePart();
}

// Evaluations per second over all positions; cold forgets the table entries before each call.
double EvaluationsPerSecond(bool cold, long long& checksum) {
    long long evaluations = 0;
    double seconds = 0;
    for (const char* fen : Positions) {
        SetBoardFromEpd(fen);
        ResetGameState();
        SearchingSide = ComputerSide = Board.sideToMove;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Repeats; ++i) {
            if (cold) ForgetTableEntries();
            checksum += PositionScore(-InfiniteScore, InfiniteScore);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        evaluations += Repeats;
    }
    return evaluations / seconds;
}

}  // namespace

int main() {
    RunStartupInitialization(/*launch_input_thread=*/false);
    long long checksum = 0;
    const double warm = EvaluationsPerSecond(false, checksum);
    const double cold = EvaluationsPerSecond(true, checksum);
    std::printf("Full evaluations per second, tables warm: %.0f\n", warm);
    std::printf("Full evaluations per second, tables cold: %.0f\n", cold);
    std::printf("Checksum: %lld\n", checksum);
    return 0;
}
