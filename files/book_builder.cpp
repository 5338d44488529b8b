// Compiling the opening book from PGN games.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "board/history.h"
#include "board/keys.h"
#include "files/book.h"
#include "files/book_table.h"
#include "files/file_handle.h"

int BookNewPositions = 0;
int BookDuplicatePositions = 0;

namespace {

constexpr int LastBookedPly = 20;         // GamePly of the 21st half-move
constexpr double BuildTableFillLimit = 0.95;  // keeps probe sequences short

// Result codes of a PGN game.
constexpr int WhiteWon = 1;
constexpr int BlackWon = 2;
constexpr int GameDrawn = 3;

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
    // Exclusive creation: a book that exists but could not be opened is never overwritten.
    FileHandle created(std::fopen(BookFileName, "w+bx"));
    if (!created) {
        ReportFileError("Could not create %s file: %s\n");
        return BookIoFailed;
    }
    const bool written = PutBookMagic(created.get()) == BookDone;
    if (!written || std::fclose(created.release()) != 0) {
        ReportFileError("Could not write to %s: %s\n");
        return BookIoFailed;
    }
    std::printf("Created new book %s!\n", BookFileName);
    FileHandle file(std::fopen(BookFileName, "rb"));
    if (!file) {
        ReportFileError("Could not open %s for reading: %s\n");
        return BookIoFailed;
    }
    return LoadForBuilding(file.get());
}

}  // namespace

BookStatus OpenBookForBuilding() {
    FileHandle file(std::fopen(BookFileName, "rb"));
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

void CompileBookFromPgn(const char*) {}
