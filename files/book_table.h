// The opening book on disk ("book.dat") and in memory (an open-addressing table keyed by
// PositionKey). Owner: files/book_table.cpp.
//
// "book.dat", every integer big-endian:
//   offset 0   5 bytes   BookFileMagic
//   offset 5   4 bytes   record count (sizes the table for play; ignored when building)
//   offset 9   14 bytes per record, to the end of the file:
//              wins (2), losses (2), draws (2), key (8)
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "files/book.h"

// One slot: the position reached by a move and how the games through it ended for the
// side that made that move. Counters wrap past 65535.
struct BookEntry {
    std::uint16_t wins;
    std::uint16_t losses;
    std::uint16_t draws;
    std::uint64_t key;  // PositionKey; a slot is empty when the key and all counters are 0
};

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

constexpr const char* BookFileName = "book.dat";
constexpr std::array<unsigned char, 5> BookFileMagic = {0x42, 0x23, 0x08, 0x15, 0x03};
constexpr int BookHeaderSize = 9;
constexpr int BookRecordSize = 14;
constexpr int BuildTableBits = 20;  // the table a compilation fills

extern std::unique_ptr<BookEntry[], FreeDeleter> BookTable;  // 2^BookTableBits slots
extern int BookTableBits;
extern int BookLoaded;      // 1 while BookTable holds a book
extern int BookSearched;    // 1 once play has looked for the file; 0 after a write-back
extern int BookPositions;   // records read plus positions added: the count written
extern int BookCollisions;  // slots passed over another key while merging and adding
extern std::array<unsigned char, BookRecordSize> BookRecordBuffer;

inline std::uint32_t BookSlotCount() { return std::uint32_t{1} << BookTableBits; }
int IsBookSlotEmpty(std::uint32_t index);

// The slot that holds key, else the first empty slot of key's probe sequence; -1 when one
// whole pass over the table meets neither. Slots passed add to BookCollisions when
// counting.
std::int64_t ProbeBookSlot(std::uint64_t key, bool counting);
// The slot of key for play, or nullptr when the book lacks it.
const BookEntry* FindBookEntry(std::uint64_t key);

std::uint32_t ReadBigEndian32(std::FILE* stream);  // 0 when four bytes cannot be read
int BookMagicMatches(std::FILE* stream);
BookStatus WriteBigEndian32(std::FILE* stream, std::uint32_t value);
BookStatus PutBookMagic(std::FILE* stream);
void PackBookRecord(std::uint32_t index);
// Adds the record in BookRecordBuffer to the slot of its key; BookTableFull when no slot is
// free for a new key.
BookStatus MergeBookRecord();

// Replaces the table by 2^BookTableBits empty slots and merges every whole record that
// follows in stream. BookTableFull (and no table) when the records hold more keys than the
// table has slots: the file is damaged.
BookStatus LoadBookRecords(std::FILE* stream);
// Writes the table to "book.dat" and releases it. The old file is replaced only once the
// new one is complete on disk, so a failed write leaves it as it was.
BookStatus BookBuilderClose();
// Frees the table: BookLoaded = 0.
void ReleaseBookTable();
