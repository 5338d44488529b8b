/*
 * Holds the opening book in memory and moves it to and from disk. LoadBookRecords builds a fresh
 * table and passes each record through BookRecordBuffer to MergeBookRecord; BookBuilderClose sends
 * the occupied slots back through the same buffer and drops the table. Merging and lookup both
 * find their slot with ProbeBookSlot, which needs a loaded table.
 */
#include "files/book_table.h"

#include <cstdlib>
#include <cstring>

#include "files/replace_file.h"

std::unique_ptr<BookEntry[], FreeDeleter> BookTable;
// Change it only right before LoadBookRecords: the probe mask follows it, and a larger value over
// an older table would index past its end.
int BookTableBits = BuildTableBits;
int BookLoaded = 0;
int BookSearched = 0;
int BookPositions = 0;
int BookCollisions = 0;
std::array<unsigned char, BookRecordSize> BookRecordBuffer{};

namespace {

// The first byte ends up highest: 0x01 0x2C gives 1 * 256 + 44 = 300.
std::uint64_t ReadBigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

void WriteBigEndian(unsigned char* bytes, int count, std::uint64_t value) {
    for (int i = count - 1; i >= 0; --i, value >>= 8) bytes[i] = static_cast<unsigned char>(value);
}

bool WriteBytes(std::FILE* stream, const unsigned char* bytes, std::size_t count) {
    return std::fwrite(bytes, 1, count, stream) == count;
}

BookStatus WriteBook(std::FILE* stream) {
    if (PutBookMagic(stream) != BookDone ||
        WriteBigEndian32(stream, static_cast<std::uint32_t>(BookPositions)) != BookDone)
        return BookIoFailed;
    for (std::uint32_t i = 0; i < BookSlotCount(); ++i) {
        if (IsBookSlotEmpty(i)) continue;
        PackBookRecord(i);
        if (!WriteBytes(stream, BookRecordBuffer.data(), BookRecordBuffer.size()))
            return BookIoFailed;
    }
    std::printf("Got %d hash collisions\n", BookCollisions);
    return BookDone;
}

}  // namespace

// All four fields count: a position booked with an unknown result has a key but no counters, and a
// position whose key is 0 is told from an empty slot by its counters.
int IsBookSlotEmpty(std::uint32_t index) {
    const BookEntry& slot = BookTable[index];
    return slot.key == 0 && slot.wins == 0 && slot.losses == 0 && slot.draws == 0;
}

// The low bits of key choose the first slot, the bits above them the step. With 3 table bits, key
// 43 starts at slot 3 with step 5 and goes on to 0, 5 and 2. The slot returned may be empty, so a
// caller that must know whether key was present has to test it.
std::int64_t ProbeBookSlot(std::uint64_t key, bool counting) {
    const std::uint32_t mask = BookSlotCount() - 1;
    const std::uint32_t step = static_cast<std::uint32_t>(key >> BookTableBits) | 1;
    std::uint32_t index = static_cast<std::uint32_t>(key) & mask;
    // The step is odd and the size a power of two: one pass visits every slot once.
    for (std::uint32_t left = BookSlotCount(); left > 0; --left) {
        if (BookTable[index].key == key || IsBookSlotEmpty(index)) return index;
        if (counting) ++BookCollisions;
        index = (index + step) & mask;
    }
    return -1;
}

const BookEntry* FindBookEntry(std::uint64_t key) {
    const std::int64_t index = ProbeBookSlot(key, false);
    if (index < 0 || IsBookSlotEmpty(static_cast<std::uint32_t>(index))) return nullptr;
    return &BookTable[index];
}

std::uint32_t ReadBigEndian32(std::FILE* stream) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes) return 0;
    return static_cast<std::uint32_t>(ReadBigEndian(bytes, 4));
}

// Consumes the magic, so after a match the stream stands at the record count.
int BookMagicMatches(std::FILE* stream) {
    std::array<unsigned char, BookFileMagic.size()> bytes;
    return std::fread(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
           bytes == BookFileMagic;
}

BookStatus WriteBigEndian32(std::FILE* stream, std::uint32_t value) {
    unsigned char bytes[4];
    WriteBigEndian(bytes, 4, value);
    return WriteBytes(stream, bytes, sizeof bytes) ? BookDone : BookIoFailed;
}

BookStatus PutBookMagic(std::FILE* stream) {
    return WriteBytes(stream, BookFileMagic.data(), BookFileMagic.size()) ? BookDone
                                                                         : BookIoFailed;
}

void PackBookRecord(std::uint32_t index) {
    const BookEntry& slot = BookTable[index];
    unsigned char* record = BookRecordBuffer.data();
    WriteBigEndian(record, 2, slot.wins);
    WriteBigEndian(record + 2, 2, slot.losses);
    WriteBigEndian(record + 4, 2, slot.draws);
    WriteBigEndian(record + 6, 8, slot.key);
}

// A new key claims the empty slot; a key met again adds to its counters, so repeated records merge
// into one slot.
BookStatus MergeBookRecord() {
    const unsigned char* record = BookRecordBuffer.data();
    const std::uint64_t key = ReadBigEndian(record + 6, 8);
    const std::int64_t index = ProbeBookSlot(key, true);
    if (index < 0) return BookTableFull;
    BookEntry& slot = BookTable[index];
    slot.key = key;
    slot.wins = static_cast<std::uint16_t>(slot.wins + ReadBigEndian(record, 2));
    slot.losses = static_cast<std::uint16_t>(slot.losses + ReadBigEndian(record + 2, 2));
    slot.draws = static_cast<std::uint16_t>(slot.draws + ReadBigEndian(record + 4, 2));
    return BookDone;
}

// BookSearched stays as it is: play looks for the file again only once that is cleared too.
void ReleaseBookTable() {
    BookTable.reset();
    BookLoaded = 0;
}

BookStatus LoadBookRecords(std::FILE* stream) {
    ReleaseBookTable();
    // Zeroed by writing, not left to calloc's lazily zeroed pages: every probe reads its slot
    // before a tally writes it, and a page first read as zero is faulted in twice.
    const std::size_t bytes = BookSlotCount() * sizeof(BookEntry);
    BookTable.reset(static_cast<BookEntry*>(std::malloc(bytes)));
    if (!BookTable) return BookAllocFailed;
    std::memset(BookTable.get(), 0, bytes);
    BookLoaded = 1;
    BookCollisions = 0;
    BookPositions = 0;
    // Stops at the first short read, so a cut-off last record is ignored.
    while (std::fread(BookRecordBuffer.data(), 1, BookRecordBuffer.size(), stream) ==
           BookRecordBuffer.size()) {
        if (MergeBookRecord() != BookDone) {
            ReleaseBookTable();
            return BookTableFull;
        }
        ++BookPositions;
    }
    return BookDone;
}

BookStatus BookBuilderClose() {
    const BookStatus status =
        ReplaceFile(BookFileName, [](std::FILE* stream) { return WriteBook(stream) == BookDone; })
            ? BookDone
            : BookIoFailed;
    // Done after a failed write too: the table's counts are dropped, and the next use in play
    // looks for a book on disk again.
    ReleaseBookTable();
    BookSearched = 0;
    return status;
}
