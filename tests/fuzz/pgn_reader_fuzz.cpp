// libFuzzer target: arbitrary bytes through the PGN reader, in both modes. Besides the
// sanitizers' checks, a game loaded from the bytes must save and load back to the same
// moves, and save again to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/history.h"
#include "board/start_position.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "interface/startup.h"

namespace {

constexpr int MaxGamesPerInput = 1000;

// A stream over the bytes; nullptr for none, which the reader takes as an empty input.
std::FILE* OpenBytes(const void* data, std::size_t size) {
    return size == 0 ? nullptr : fmemopen(const_cast<void*>(data), size, "r");
}

void CloseStream(std::FILE* stream) {
    SetPgnInput(nullptr);
    if (stream) std::fclose(stream);
}

// The first game of the bytes, as "pgnload" reads it.
void LoadFirstGame(const void* data, std::size_t size) {
    std::FILE* stream = OpenBytes(data, size);
    SetPgnInput(stream);
    ResetToStartPosition();
    ScannerMode = ScanToLoad;
    ScanPgnGame();
    CloseStream(stream);
}

std::vector<MoveWord> RecordedMoves() {
    std::vector<MoveWord> moves;
    for (int ply = 0; ply <= GamePly; ++ply) moves.push_back(GameHistory[ply].move & MoveIdentityMask);
    return moves;
}

std::string SavedGame() {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (!out) std::abort();
    WriteGameAsPgn(out, "");
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's messages and board diagrams would only slow the run down.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    RunStartupInitialization(/*launch_input_thread=*/false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As the book compiler reads a file: every game until one does not end normally.
    std::FILE* stream = OpenBytes(data, size);
    SetPgnInput(stream);
    ScannerMode = ScanToBook;
    for (int game = 0; game < MaxGamesPerInput; ++game) {
        ResetToStartPosition();
        ResetGameState();
        if (ScanPgnGame() != 0) break;
    }
    CloseStream(stream);

    LoadFirstGame(data, size);
    const std::vector<MoveWord> moves = RecordedMoves();
    const std::string saved = SavedGame();
    LoadFirstGame(saved.data(), saved.size());
    if (RecordedMoves() != moves) std::abort();
    if (SavedGame() != saved) std::abort();
    return 0;
}
