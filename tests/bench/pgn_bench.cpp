// The PGN reading benchmark: writes a file of random legal games, then reads every game of
// it in book mode, as "book add" does, and prints games per second.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "board/start_position.h"
#include "files/file_handle.h"
#include "files/pgn_reader.h"
#include "interface/startup.h"
#include "support/random_games.h"

namespace {

constexpr int GameCount = 10000;
constexpr int MaxHalfMoves = 160;

}  // namespace

int main() {
    RunStartupInitialization(/*launch_input_thread=*/false);
    FileHandle file(std::tmpfile());
    if (!file) {
        std::perror("pgn_bench: tmpfile");
        return 1;
    }
    std::mt19937 rng(12345);
    long halfMoves = 0;
    for (int i = 0; i < GameCount; ++i) {
        const RandomGame game = MakeRandomGame(rng, i, MaxHalfMoves);
        std::fputs(game.pgn.c_str(), file.get());
        halfMoves += static_cast<long>(game.moves.size());
    }
    const long bytes = std::ftell(file.get());
    std::rewind(file.get());

    const auto start = std::chrono::steady_clock::now();
    SetPgnInput(file.get());
    ScannerMode = ScanToBook;
    int games = 0;
    for (;;) {
        ResetToStartPosition();
        ResetGameState();
        if (ScanPgnGame() != 0) break;
        ++games;
    }
    SetPgnInput(nullptr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("Games read: %d of %d (%ld half-moves, %ld bytes)\n", games, GameCount,
                halfMoves, bytes);
    std::printf("Time: %.3f seconds\n", seconds);
    std::printf("Games per second: %.0f\n", games / seconds);
    std::printf("Half-moves per second: %.0f\n", static_cast<double>(halfMoves) / seconds);
    return games == GameCount ? 0 : 1;
}
