// Compiling the opening book from PGN games.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "board/history.h"
#include "board/keys.h"
#include "board/start_position.h"
#include "files/book.h"
#include "files/book_table.h"
#include "files/file_handle.h"
#include "files/pgn_reader.h"
#include "files/regular_file.h"
#include "files/replace_file.h"
#include "state/engine_flags.h"
#include "state/input_line.h"
#include "state/log_stream.h"

int BookNewPositions = 0;
int BookDuplicatePositions = 0;

namespace {

constexpr int LastBookedPly = 20;             // GamePly of the 21st half-move
constexpr double BuildTableFillLimit = 0.95;  // keeps probe sequences short
constexpr int GamesPerProgressLine = 10;

void ReportFileError(const char* format) {
    std::fprintf(stderr, format, BookFileName, std::strerror(errno));
}

// A table of the building size filled from the book file read from its start.
BookStatus LoadForBuilding(std::FILE* file) {
    BookTableBits = BuildTableBits;
    return LoadBookRecords(file);
}

// No book yet: a new file holding only the magic, and an empty table.
BookStatus CreateBookForBuilding() {
    // Beside a link's target, as the rewrite at the end puts it there. Exclusive creation: a
    // book that exists but could not be opened is never overwritten.
    const std::string path = KeptFileTarget(BookFileName);
    FileHandle created(std::fopen(path.c_str(), "w+bx"));
    if (!created) {
        ReportFileError("Could not create %s file: %s\n");
        return BookIoFailed;
    }
    const bool written = PutBookMagic(created.get()) == BookDone;
    if (!written || std::fclose(created.release()) != 0) {
        ReportFileError("Could not write to %s: %s\n");
        // An empty file that every later compilation would refuse as not a book.
        std::remove(path.c_str());
        return BookIoFailed;
    }
    std::printf("Created new book %s!\n", BookFileName);
    FileHandle file = OpenRegularFile(path.c_str());
    if (!file) {
        ReportFileError("Could not open %s for reading: %s\n");
        return BookIoFailed;
    }
    return LoadForBuilding(file.get());
}

// The state each game of the file is read from, and the one a compilation leaves. Nothing
// searches while the games are read, so the hash tables are cleared only once, at the end:
// clearing large tables for every game would make compiling crawl.
void ResetForNextGame(void (*resetGame)()) {
    ResetToStartPosition();
    resetGame();
    ComputerRating = 0;
    OpponentRating = 0;
    ClearFlags(ForceMode | ComputerToMove);
}

void PrintStatistics(double seconds, int games) {
    const int scanned = BookNewPositions + BookDuplicatePositions;
    std::printf("Time = %.0f seconds\n", seconds);
    std::printf("Games compiled: %d\n", games);
    std::printf("Games per second: %f\n", games / seconds);
    std::printf("Positions scanned: %d\n", scanned);
    std::printf("Positions per second: %f\n", scanned / seconds);
    std::printf("New & unique added: %d positions\n", BookNewPositions);
    std::printf("Duplicates not added: %d positions\n", BookDuplicatePositions);
}

// Reads the book, adds the games and writes it back, locked all the while against another
// compilation in the folder: that one waits, then starts from this one's book. The number
// of games compiled; none when the book could not be opened.
std::optional<int> CompileLockedBook() {
    const KeptFileLock lock(BookFileName, LockWait::UntilFreeOrEnd);
    if (lock.GivenUp() || OpenBookForBuilding() != BookDone) return std::nullopt;
    ScannerMode = ScanToBook;
    BookDuplicatePositions = 0;
    BookNewPositions = 0;
    int games = 0;
    // A request to end the program stops the compilation between games; the games read so
    // far are written.
    while (!EndIsRequested()) {
        ResetForNextGame(ResetGameRecord);
        if (ScanPgnGame() != 0) break;
        if (++games % GamesPerProgressLine == 0) std::printf("Games processed: %d\r", games);
        std::fflush(stdout);
    }
    SetPgnInput(nullptr);
    if (BookBuilderClose() != BookDone)
        std::perror("Error writing opening book during BookBuilderClose");
    return games;
}

}  // namespace

void CompileBookFromPgn(const char* path) {
    const std::time_t start = std::time(nullptr);
    FileHandle pgn(std::fopen(path, "r"));
    if (!pgn) {
        std::fprintf(stderr, "Cannot open file %s: %s\n", path, std::strerror(errno));
        return;
    }
    SetPgnInput(pgn.get(), path);
    const std::optional<int> games = CompileLockedBook();
    if (!games) {
        SetPgnInput(nullptr);
        // The table of play may be gone: the next probe reads the book again.
        ReleaseBookTable();
        BookSearched = 0;
        std::fflush(stdout);
        return;
    }
    ResetForNextGame(ResetGameState);

    double seconds = std::difftime(std::time(nullptr), start);
    std::printf("\n");
    if (seconds < 0.5) seconds = 1.0;
    PrintStatistics(seconds, *games);
    std::fflush(stdout);
}

BookStatus OpenBookForBuilding() {
    FileHandle file = OpenRegularFile(BookFileName);
    if (!file) return CreateBookForBuilding();
    std::printf("Opened existing book!\n");
    if (!BookMagicMatches(file.get())) {
        file.reset();
        std::fprintf(stderr,
                     "File %s does not conform to the current format.\nConsider rebuilding "
                     "your book.\n",
                     BookFileName);
        return BookBadMagic;
    }
    ReadBigEndian32(file.get());  // the count only sizes a table for play
    const BookStatus status = LoadForBuilding(file.get());
    file.reset();
    if (status == BookTableFull) {
        // More positions than the table holds: compiling on would write part of it back.
        std::fprintf(stderr, "File %s is damaged.\n", BookFileName);
        return status;
    }
    if (status != BookDone) return status;
    std::printf("Read %d book positions\n", BookPositions);
    std::printf("Got %d hash collisions\n", BookCollisions);
    return BookDone;
}

BookStatus BookTallyPosition(int result, int mover) {
    if (!BookLoaded) return BookNotFound;  // only a compilation has a table to add to
    if (GamePly > LastBookedPly) return BookPlyTooLate;
    RecomputeHashKeys();
    const std::uint64_t key = PositionKey;
    const std::int64_t index = ProbeBookSlot(key, true);
    if (index < 0) return BookTableFull;
    BookEntry& slot = BookTable[index];
    if (slot.key == key) {
        ++BookDuplicatePositions;
    } else {
        if (BookPositions > BuildTableFillLimit * BookSlotCount()) return BookTableFull;
        ++BookNewPositions;
        slot.key = key;
        ++BookPositions;
    }
    switch (result) {
        case WhiteWon:
            ++(mover == White ? slot.wins : slot.losses);
            break;
        case BlackWon:
            ++(mover == Black ? slot.wins : slot.losses);
            break;
        case GameDrawn:
            ++slot.draws;
            break;
        default:
            break;  // unknown result: the position is booked without a count
    }
    return BookDone;
}
