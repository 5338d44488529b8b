// Book tests run in a fresh folder of their own: the book lives in "book.dat" of the
// working directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/keys.h"
#include "files/book_table.h"
#include "support/working_folder.h"

// Every test starts and ends without a book table, as if the program had just started.
class BookFolderTest : public WorkingFolderTest {
  protected:
    void SetUp() override {
        WorkingFolderTest::SetUp();
        ReleaseBookTable();
        BookSearched = 0;
    }
    void TearDown() override {
        ReleaseBookTable();
        BookSearched = 0;
        WorkingFolderTest::TearDown();
    }
};

struct BookRecordValues {
    std::uint64_t key;
    std::uint16_t wins, losses, draws;
};

inline void AppendBigEndian(std::string& bytes, std::uint64_t value, int count) {
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// A whole book file: the magic, count and records.
inline std::string BookBytes(const std::vector<BookRecordValues>& records, std::uint32_t count) {
    std::string bytes(BookFileMagic.begin(), BookFileMagic.end());
    AppendBigEndian(bytes, count, 4);
    for (const BookRecordValues& r : records) {
        AppendBigEndian(bytes, r.wins, 2);
        AppendBigEndian(bytes, r.losses, 2);
        AppendBigEndian(bytes, r.draws, 2);
        AppendBigEndian(bytes, r.key, 8);
    }
    return bytes;
}
inline std::string BookBytes(const std::vector<BookRecordValues>& records) {
    return BookBytes(records, static_cast<std::uint32_t>(records.size()));
}

inline void WriteBookFile(const std::string& bytes, const char* path = "book.dat") {
    std::FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

inline std::string ReadWholeFile(const char* path = "book.dat") {
    std::string bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
    std::fclose(file);
    return bytes;
}
