// The PGN reading benchmark: writes a file of random legal games, bare moves with both
// players titled as in a database of master games, reads every game of it in book mode, as
// "book add" does, and prints games per second. Then, side by side on the same file and
// alternated round by round, whole runs of "book add" in the built program and, where they
// are installed, of polyglot's book maker (to its ply limit) and pgn-extract's reader: each
// run's time and the medians.
//
// pgn_bench --write FILE [COUNT [annotated]] only writes the game file (of COUNT games, with
// comments, annotations and variations here and there when asked), for runs of other
// builds on it.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board/start_position.h"
#include "files/file_handle.h"
#include "files/pgn_reader.h"
#include "interface/startup.h"
#include "support/random_games.h"

namespace {

constexpr int GameCount = 3000;
constexpr int MaxHalfMoves = 154;
constexpr int Rounds = 5;
constexpr const char* ResultTags[] = {"1-0", "0-1", "1/2-1/2", "*"};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes the games; their number of half-moves, -1 when the file cannot be written.
long WriteGames(const char* path, long& bytes, int count = GameCount,
                GameNotes notes = GameNotes::None) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        std::perror("pgn_bench: games file");
        return -1;
    }
    std::mt19937 rng(12345);
    long halfMoves = 0;
    for (int i = 0; i < count; ++i) {
        const RandomGame game = MakeRandomGame(rng, i, MaxHalfMoves, notes);
        std::fprintf(file, "[WhiteTitle \"GM\"]\n[BlackTitle \"GM\"]\n[Result \"%s\"]\n%s",
                     ResultTags[i % 4], game.pgn.c_str());
        halfMoves += static_cast<long>(game.moves.size());
    }
    bytes = std::ftell(file);
    return std::fclose(file) == 0 ? halfMoves : -1;
}

// Every game of the file read in book mode; the number of games read.
int ReadAllGames(const char* path) {
    FileHandle file(std::fopen(path, "r"));
    if (!file) return 0;
    SetPgnInput(file.get(), path);
    ScannerMode = ScanToBook;
    int games = 0;
    for (;;) {
        ResetToStartPosition();
        ResetGameState();
        if (ScanPgnGame() != 0) break;
        ++games;
    }
    SetPgnInput(nullptr);
    return games;
}

// A program of that name on the search path or among the games, "" when there is none.
std::string FindProgram(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/games";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string candidate = path.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

struct Contender {
    std::string name;
    std::function<bool()> run;  // false when the run failed
    std::vector<double> seconds;
};

// A command run by the shell in the bench folder.
std::function<bool()> Command(std::string command) {
    return [command] { return std::system(command.c_str()) == 0; };
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    RunStartupInitialization(/*launch_input_thread=*/false);
    long bytes = 0;
    if (argc >= 3 && std::string(argv[1]) == "--write") {
        const int count = argc >= 4 ? std::atoi(argv[3]) : GameCount;
        const GameNotes notes = argc >= 5 ? GameNotes::Some : GameNotes::None;
        return WriteGames(argv[2], bytes, count, notes) < 0;
    }

    const std::filesystem::path engine =
        std::filesystem::canonical("/proc/self/exe").parent_path() / "tarvix";
    std::string folder = (std::filesystem::temp_directory_path() / "tarvix-pgn-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("pgn_bench: mkdtemp");
        return 1;
    }
    std::filesystem::current_path(folder);
    const long halfMoves = WriteGames("games.pgn", bytes);
    if (halfMoves < 0) return 1;

    int games = 0;
    std::vector<Contender> contenders;
    contenders.push_back({"reading in book mode", [&] {
                              games = ReadAllGames("games.pgn");
                              return games == GameCount;
                          }, {}});
    // Whole runs on the same file, start-up included; the book goes before each run.
    if (std::FILE* commands = std::fopen("commands.txt", "w")) {
        std::fputs("book add games.pgn\nquit\n", commands);
        std::fclose(commands);
    }
    if (std::filesystem::exists(engine)) {
        contenders.push_back({"tarvix book add",
                              Command("rm -f book.dat && " + engine.string() +
                                      " < commands.txt > /dev/null 2>&1"),
                              {}});
    } else {
        std::printf("%s not built: no whole runs of book add\n", engine.c_str());
    }
    const std::string polyglot = FindProgram("polyglot");
    if (!polyglot.empty()) {
        contenders.push_back({"polyglot make-book -max-ply 21",
                              Command("rm -f book.bin && " + polyglot +
                                      " make-book -pgn games.pgn -bin book.bin -max-ply 21"
                                      " > /dev/null 2>&1"),
                              {}});
    } else {
        std::printf("polyglot not installed: skipped\n");
    }
    const std::string pgnExtract = FindProgram("pgn-extract");
    if (!pgnExtract.empty()) {
        contenders.push_back({"pgn-extract -s -o /dev/null",
                              Command(pgnExtract + " -s -o /dev/null games.pgn > /dev/null 2>&1"),
                              {}});
    } else {
        std::printf("pgn-extract not installed: skipped\n");
    }
    for (int round = 0; round < Rounds; ++round) {
        for (Contender& contender : contenders) {
            const auto run = std::chrono::steady_clock::now();
            if (!contender.run()) std::printf("%s failed\n", contender.name.c_str());
            contender.seconds.push_back(SecondsSince(run));
        }
    }

    const double seconds = Median(contenders.front().seconds);
    std::printf("Games read: %d of %d (%ld half-moves, %ld bytes)\n", games, GameCount,
                halfMoves, bytes);
    std::printf("Time: %.3f seconds\n", seconds);
    std::printf("Games per second: %.0f\n", games / seconds);
    std::printf("Half-moves per second: %.0f\n", static_cast<double>(halfMoves) / seconds);
    std::printf("Runs in ms, alternated:\n");
    for (const Contender& contender : contenders) {
        std::printf("%-32s", contender.name.c_str());
        for (double s : contender.seconds) std::printf(" %6.1f", s * 1000);
        std::printf("  median %6.1f ms\n", Median(contender.seconds) * 1000);
    }

    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return games == GameCount ? 0 : 1;
}
