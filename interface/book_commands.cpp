/*
 * Acts on the words of the current line: it compiles a PGN file into the book, sets BookPolicy or
 * lists book moves, and flushes each answer.
 */
#include "interface/book_commands.h"

#include <unistd.h>

#include <cstdio>

#include "files/book.h"
#include "interface/commands.h"
#include "search/iterate.h"

namespace {

struct PolicyWord {
    const char* keyword;
    int policy;
    const char* reply;
};

constexpr PolicyWord PolicyWords[] = {
    {"on", BookPrefer, "book now on.\n"},    {"prefer", BookPrefer, "book now on.\n"},
    {"off", BookOff, "book now off.\n"},     {"best", BookBest, "book now best.\n"},
    {"worst", BookWorst, "book now worst.\n"}, {"random", BookRandom, "book now random.\n"},
};

}  // namespace

void HandleBook() {
    const char* word = CommandWords[1];
    if (MatchKeyword(word, "add")) {
        // This view runs to the end of the line, so a file name may contain blanks.
        const char* path = CommandWords[2];
        // A missing file name is an empty path, on which access fails, so a bare "book add" prints
        // the syntax.
        if (access(path, F_OK) == 0)
            CompileBookFromPgn(path);
        else
            std::printf("The syntax to add a new book is:\n\n\tbook add file.pgn\n");
        std::fflush(stdout);
        return;
    }
    // A word that matches no row leaves BookPolicy as it was and prints nothing.
    for (const PolicyWord& entry : PolicyWords) {
        if (MatchKeyword(word, entry.keyword)) {
            BookPolicy = entry.policy;
            std::printf("%s", entry.reply);
            std::fflush(stdout);
            return;
        }
    }
}

void HandleBk() {
    ConsultOpeningBook(1);
    std::printf("\n");
    std::fflush(stdout);
}
