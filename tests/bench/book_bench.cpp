// The book compilation benchmark (make bench-book): compiles a book from the 10,000 random
// games that the PGN reading benchmark (make bench-pgn) reads, with both players titled,
// and prints games and positions per second. The difference to the reader's own speed is
// the cost of the book table.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "files/book.h"
#include "interface/startup.h"
#include "support/random_games.h"

namespace {

constexpr int GameCount = 10000;
constexpr int MaxHalfMoves = 160;
constexpr const char* ResultTags[] = {"1-0", "0-1", "1/2-1/2", "*"};

}  // namespace

int main() {
    RunStartupInitialization(/*launch_input_thread=*/false);
    std::string folder = (std::filesystem::temp_directory_path() / "tarvix-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("book_bench: mkdtemp");
        return 1;
    }
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    std::FILE* file = std::fopen("games.pgn", "w");
    if (file == nullptr) {
        std::perror("book_bench: games.pgn");
        return 1;
    }
    std::mt19937 rng(12345);
    for (int i = 0; i < GameCount; ++i) {
        const RandomGame game = MakeRandomGame(rng, i, MaxHalfMoves);
        std::fprintf(file, "[WhiteTitle \"GM\"]\n[BlackTitle \"GM\"]\n[Result \"%s\"]\n%s",
                     ResultTags[i % 4], game.pgn.c_str());
    }
    std::fclose(file);

    const auto start = std::chrono::steady_clock::now();
    CompileBookFromPgn("games.pgn");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int positions = BookNewPositions + BookDuplicatePositions;

    std::printf("\nBook compiled from %d games, %d positions, in %.3f seconds\n", GameCount,
                positions, seconds);
    std::printf("Games per second: %.0f\n", GameCount / seconds);
    std::printf("Positions per second: %.0f\n", positions / seconds);

    std::filesystem::current_path(home);
    std::filesystem::remove_all(folder);
    return 0;
}
