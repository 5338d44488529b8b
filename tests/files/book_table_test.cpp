/*
 * Checks how book records travel from a file into the hash table and back. Each test composes the
 * bytes of a book, and LoadBytes writes them to book.dat and loads them into a table of a chosen
 * size. The tests then look at slots and counters, or close the builder and compare the file it
 * leaves. The table, its size and its counters are globals, so every check sees the state of the
 * latest load or close.
 */
#include "files/book_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/book_test_support.h"
#include "files/file_handle.h"
#include "support/file_size_limit.h"

namespace {

using BookFile = BookFolderTest;

// Loads book bytes into a table of 2^bits slots, as a compilation reads them.
BookStatus LoadBytes(const std::string& bytes, int bits) {
    WriteBookFile(bytes);
    FileHandle file(std::fopen("book.dat", "rb"));
    // The magic and the four-byte count are read just to move past the nine-byte header. Both
    // results are dropped, so the count does not limit how many records are loaded.
    BookMagicMatches(file.get());
    ReadBigEndian32(file.get());
    BookTableBits = bits;
    return LoadBookRecords(file.get());
}

const BookEntry* Slot(std::uint64_t key) { return FindBookEntry(key); }

TEST_F(BookFile, LoadingMergesRecordsAndCountsEveryOne) {
    struct Case {
        const char* name;
        std::string bytes;
        // Complete records read, not distinct keys: one key twice gives 2, and the file cut to 36
        // bytes, one short of its second record's end, gives 1.
        int positions;
        std::vector<BookRecordValues> slots;  // what the table then holds
    } cases[] = {
        {"only the header", BookBytes({}, 0), 0, {}},
        {"count 10, 12 records",
         BookBytes({{1, 1, 0, 0}, {2, 0, 1, 0}, {3, 0, 0, 1}, {4, 0, 0, 0}, {5, 0, 0, 0},
                    {6, 0, 0, 0}, {7, 0, 0, 0}, {8, 0, 0, 0}, {9, 0, 0, 0}, {10, 0, 0, 0},
                    {11, 0, 0, 0}, {12, 3, 4, 5}},
                   10),
         12,
         {{1, 1, 0, 0}, {12, 3, 4, 5}}},
        {"one key twice", BookBytes({{77, 1, 2, 3}, {77, 10, 20, 30}}), 2, {{77, 11, 22, 33}}},
        {"counters wrap", BookBytes({{5, 65535, 65534, 1}, {5, 2, 3, 65535}}), 2, {{5, 1, 1, 0}}},
        {"a key with no games", BookBytes({{9, 0, 0, 0}}), 1, {{9, 0, 0, 0}}},
        {"a partial record at the end", BookBytes({{4, 1, 1, 1}, {6, 1, 1, 1}}).substr(0, 36), 1,
         {{4, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(LoadBytes(c.bytes, 8), BookDone);
        EXPECT_EQ(BookLoaded, 1);
        EXPECT_EQ(BookPositions, c.positions);
        for (const BookRecordValues& expected : c.slots) {
            const BookEntry* slot = Slot(expected.key);
            ASSERT_NE(slot, nullptr) << expected.key;
            // Counts are 16 bits wide and their sums wrap: 65535 + 2 = 65537 leaves 1, and 1 +
            // 65535 = 65536 leaves 0.
            EXPECT_EQ(slot->wins, expected.wins);
            EXPECT_EQ(slot->losses, expected.losses);
            EXPECT_EQ(slot->draws, expected.draws);
        }
    }
    EXPECT_EQ(Slot(123456), nullptr);
}

TEST_F(BookFile, KeysSharingAFirstSlotFollowTheProbeSequence) {
    // Keys equal in their low bits all start at slot 3 of a 16-slot table; their steps are
    // 1, 1, 3, 3 and 5, so they land on 3, 4, 6, 9 and 8.
    std::vector<BookRecordValues> records;
    for (std::uint64_t i = 0; i < 5; ++i) records.push_back({(i << 4) | 3, 1, 0, 0});
    ASSERT_EQ(LoadBytes(BookBytes(records), 4), BookDone);
    // Key 51 meets the taken slots 3 and 6 before it reaches 9, hence its 2; keys 19, 35 and 67
    // collide at slot 3 alone.
    EXPECT_EQ(BookCollisions, 0 + 1 + 1 + 2 + 1);
    const int landed[] = {3, 4, 6, 9, 8};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(BookTable[landed[i]].key, records[i].key);
    for (const BookRecordValues& r : records) EXPECT_NE(Slot(r.key), nullptr) << r.key;
    // Key 147 starts at slot 3 as well, so the search must pass another key before an empty slot
    // ends it.
    EXPECT_EQ(Slot((9 << 4) | 3), nullptr);
}

TEST_F(BookFile, AFullTableEndsTheLoadAndEveryLookUp) {
    std::vector<BookRecordValues> records;
    for (std::uint64_t key = 1; key <= 4; ++key) records.push_back({key * 0x9E3779B97F4A7C15, 1, 0, 0});
    ASSERT_EQ(LoadBytes(BookBytes(records), 2), BookDone);  // exactly full
    for (const BookRecordValues& r : records) EXPECT_NE(Slot(r.key), nullptr);
    EXPECT_EQ(Slot(42), nullptr);  // a pass over every slot, then no entry
    EXPECT_EQ(ProbeBookSlot(42, true), -1);

    records.push_back({42, 1, 0, 0});
    // The fifth distinct key finds no slot, and the load fails as a whole: the table is dropped,
    // not kept with the first four.
    EXPECT_EQ(LoadBytes(BookBytes(records), 2), BookTableFull);
    EXPECT_EQ(BookLoaded, 0);
    EXPECT_FALSE(BookTable);
}

TEST_F(BookFile, WritingBackRoundTripsAndEmptiesTheTable) {
    const std::vector<BookRecordValues> records = {
        {0x0123456789ABCDEF, 1, 2, 3}, {0xFEDCBA9876543210, 65535, 0, 7}, {99, 0, 0, 0}};
    ASSERT_EQ(LoadBytes(BookBytes(records), 20), BookDone);
    BookSearched = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(BookBuilderClose(), BookDone);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Got 0 hash collisions\n");
    EXPECT_EQ(BookLoaded, 0);
    EXPECT_EQ(BookSearched, 0);  // the next probe reads the new file

    // Slot order: the small key first, then the others by their first slot.
    const std::string written = ReadWholeFile();
    ASSERT_EQ(written.size(), 9u + 3 * 14);
    // With 2^20 slots the low 20 bits give the first slot: 0x00063, 0x43210 and 0xBCDEF, which is
    // the order in the file. Key 99 is written although its counts are all zero.
    EXPECT_EQ(written, BookBytes({{99, 0, 0, 0}, {0xFEDCBA9876543210, 65535, 0, 7},
                                  {0x0123456789ABCDEF, 1, 2, 3}}));

    ASSERT_EQ(LoadBytes(BookBytes({}), 20), BookDone);
    testing::internal::CaptureStdout();
    EXPECT_EQ(BookBuilderClose(), BookDone);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadWholeFile(), BookBytes({}, 0));  // exactly nine bytes
}

TEST_F(BookFile, AFailedWriteLeavesTheOldBook) {
    std::vector<BookRecordValues> records;
    for (std::uint64_t key = 1; key <= 100; ++key) records.push_back({key, 1, 0, 0});
    const std::string old = BookBytes(records);
    ASSERT_EQ(LoadBytes(old, 20), BookDone);
    // Keys 1 to 100 start at slots 1 to 100, so slot 0 is free, and 2^20 has its low 20 bits clear
    // and belongs there. The extra record makes a completed write differ from the old file.
    BookTable[0] = {1, 0, 0, 1u << 20};  // one more position to write

    BookStatus status;
    {
        // The new book would need 9 + 101 * 14 = 1423 bytes, so the write cannot complete. The
        // limit's object ends with this block, before the checks below.
        const FileSizeLimit disk(1000);  // a disk that fills up after 1000 bytes of the new file
        testing::internal::CaptureStdout();
        status = BookBuilderClose();
        testing::internal::GetCapturedStdout();
    }

    EXPECT_EQ(status, BookIoFailed);
    EXPECT_EQ(BookLoaded, 0);
    EXPECT_EQ(ReadWholeFile(), old);
    EXPECT_EQ(FilesInFolder(), 1);  // no half-written file left behind
}

}  // namespace
