// The book compilation benchmark (make bench-book): compiles a book from 10,000 random
// games, and reads the same games once more without booking anything, so that the cost of
// the book table shows against the PGN reader's own speed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/book.h"
#include "interface/startup.h"
#include "support/random_games.h"

namespace {

constexpr int GameCount = 10000;
constexpr int MaxPlies = 80;

void WriteText(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        std::perror(path);
        std::exit(1);
    }
    std::fclose(file);
}

// Seconds that compiling path takes.
double TimedCompilation(const char* path) {
    const auto start = std::chrono::steady_clock::now();
    CompileBookFromPgn(path);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

}  // namespace

int main() {
    RunStartupInitialization(/*launch_input_thread=*/false);
    std::string folder = (std::filesystem::temp_directory_path() / "tarvix-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    const std::vector<RandomGame> games = MakeRandomGames(GameCount, 1, MaxPlies);
    WriteText("untitled.pgn", GamesAsPgn(games, ""));
    WriteText("titled.pgn", GamesAsPgn(games, "[WhiteTitle \"GM\"]\n[BlackTitle \"GM\"]\n"));

    const double readerSeconds = TimedCompilation("untitled.pgn");
    std::filesystem::remove("book.dat");
    const double bookSeconds = TimedCompilation("titled.pgn");
    const int positions = BookNewPositions + BookDuplicatePositions;

    std::printf("\nPGN reader alone: %d games in %.3f s, %.0f games per second\n", GameCount,
                readerSeconds, GameCount / readerSeconds);
    std::printf("Book compilation: %d games, %d positions in %.3f s\n", GameCount, positions,
                bookSeconds);
    std::printf("  %.0f games per second, %.0f positions per second\n", GameCount / bookSeconds,
                positions / bookSeconds);

    std::filesystem::current_path(home);
    std::filesystem::remove_all(folder);
    return 0;
}
