/*
 * Passes PGN text to the scanner through a temporary file and reads back what the game record
 * holds. StartReading sets up the input, and ScanResults runs the scanner over it. RecordedMoves,
 * RecordedComments and SavedGame look at the current game, so one must be loaded or played first.
 */
#include "support/pgn_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "board/game_tags.h"
#include "board/history.h"
#include "board/start_position.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"

FileHandle TextFile(const std::string& text) {
    FileHandle file(std::tmpfile());
    EXPECT_NE(file, nullptr);
    if (file) {
        std::fwrite(text.data(), 1, text.size(), file.get());
        std::rewind(file.get());
    }
    return file;
}

FileHandle StartReading(const std::string& text, int mode) {
    FileHandle file = TextFile(text);
    SetPgnInput(file.get());
    ScannerMode = mode;
    return file;
}

std::vector<int> ScanResults(const std::string& text, int mode) {
    FileHandle file = StartReading(text, mode);
    std::vector<int> results;
    // Stops after 100 calls even if ScanPgnGame keeps returning 0.
    do {
        ResetToStartPosition();
        results.push_back(ScanPgnGame());
    } while (results.back() == 0 && results.size() < 100);
    // The file closes on return, so the scanner's pointer to it is cleared first.
    SetPgnInput(nullptr);
    return results;
}

std::vector<MoveWord> RecordedMoves() {
    std::vector<MoveWord> moves;
    for (int ply = 0; ply <= GamePly; ++ply) moves.push_back(GameHistory[ply].move & MoveIdentityMask);
    return moves;
}

std::vector<std::string> RecordedComments() {
    std::vector<std::string> comments;
    for (int ply = 0; ply <= GamePly; ++ply) {
        const GameComment* comment = CommentAfterMove(ply);
        comments.push_back(comment ? *comment->text : "-");
    }
    return comments;
}

std::string SavedGame(const char* result) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    EXPECT_NE(out, nullptr);
    if (!out) return "";
    WriteGameAsPgn(out, result);
    // open_memstream settles buffer and size only on a flush or close, so both are read after
    // this; the buffer is then the caller's to free.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
