/*
 * Picks a move from the opening book. ChooseBookMove loads the book on first use, collects the
 * legal moves whose resulting positions are booked, lists them unless it is to be quiet, and lets
 * the policy choose. The candidates sit in one shared list that is refilled for each choice and
 * that a policy may sort, so the listing has to come first. A failed search for the file is
 * remembered until BookSearched is cleared.
 */
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "files/book.h"
#include "files/book_table.h"
#include "files/file_handle.h"
#include "files/regular_file.h"
#include "state/engine_flags.h"
#include "state/log_stream.h"

int BookPolicy = BookPrefer;
int BookPickCount = 3;

namespace {

// Tried in this order, so a book in the working directory is taken before an installed one.
constexpr std::array<const char*, 3> BookSearchPaths = {
    "book.dat",
    "/usr/share/games/tarvix/book.dat",
    "/usr/lib/games/tarvix/book.dat",
};

// A play table has more than twice as many slots as the book has positions, so probes stay
// short. A stored count can be anything: the size is capped.
constexpr int MaxPlayTableBits = 23;

constexpr int CandidatesPerListingLine = 4;
constexpr int WeightsPerLine = 8;

// The position each root move leads to, one per entry of the root list.
std::array<std::uint64_t, MoveStackSize> BookCandidateKeys;
BookCandidateList Candidates;

// n × 1.06, rounded to the nearest whole number (a half to the even one).
std::uint64_t PaddedCount(std::uint64_t n) {
    // Integer arithmetic keeps the rounding exact: 25 gives 2650, so 26 with a rest of 50, and
    // stays at the even 26; 75 gives 7950, so 79 with a rest of 50, and goes up to 80.
    std::uint64_t padded = n * 106 / 100;
    const std::uint64_t rest = n * 106 % 100;
    if (rest > 50 || (rest == 50 && padded % 2 == 1)) ++padded;
    return padded;
}

// One bit more than the padded count needs doubles the slots: 1000 positions pad to 1060, which
// takes 11 bits, so 12 bits make 4096 slots. An empty book gets two slots.
int PlayTableBits(std::uint64_t positions) {
    const std::uint64_t padded = PaddedCount(positions);
    if (padded == 0) return 1;
    return std::min(static_cast<int>(std::bit_width(padded)) + 1, MaxPlayTableBits);
}

// Whole records after the header; the stored count may understate them.
std::uint64_t RecordsInFile(std::FILE* file) {
    // The position is restored because the caller goes on to read records from it. The division
    // drops a cut-off last record: 40 bytes give 31 / 14 = 2. When the length cannot be found the
    // result is 0, which leaves the stored count to size the table.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long length = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return length > BookHeaderSize ? (length - BookHeaderSize) / BookRecordSize : 0;
}

bool Chatty() { return !FlagIsSet(XboardMode); }

// The first file of the search paths that is a book, open after its magic.
FileHandle OpenFirstBook(const char*& name) {
    for (const char* path : BookSearchPaths) {
        if (Chatty()) std::fprintf(LogStream, "Looking for opening book in %s...\n", path);
        FileHandle file = OpenRegularFile(path);
        if (!file) continue;  // a pipe or a device counts as no file
        if (Chatty()) std::fprintf(LogStream, "Read opening book (%s)...\n", path);
        if (BookMagicMatches(file.get())) {
            name = path;
            return file;
        }
        std::fprintf(stderr,
                     " File %s does not conform to the current format.\n Consider rebuilding "
                     "it.\n\n",
                     path);
    }
    return nullptr;
}

// Percentage score plus half the wins, so equal scores are told apart by experience: 10 wins alone
// give 100 + 5, one win alone 100 + 0. Halves are cut off: 3 wins, 1 loss and 1 draw give 300 / 5
// + 1 = 61.
int CandidateWeight(const BookCandidate& c) {
    const int games = c.wins + c.losses + c.draws;
    return ((c.wins + c.draws / 2) * 100) / (games == 0 ? 1 : games) + c.wins / 2;
}

// The share of points the games gave the move, in percent; not a number without games.
double ListedScore(const BookCandidate& c) {
    const int games = c.wins + c.losses + c.draws;
    if (games == 0) return std::numeric_limits<double>::quiet_NaN();
    return (c.wins + 0.5 * c.draws) * 100 / games;
}

// Heavier moves sort first. qsort leaves the order of equal weights open, so which of two equal
// moves counts as best or worst is not fixed.
int CompareBookCandidates(const void* a, const void* b) {
    const int left = static_cast<const BookCandidate*>(a)->weight;
    const int right = static_cast<const BookCandidate*>(b)->weight;
    return left > right ? -1 : left < right ? 1 : 0;
}

void SortByWeight(BookCandidateList& list) {
    std::qsort(list.entries.data(), static_cast<std::size_t>(list.count), sizeof(BookCandidate),
               CompareBookCandidates);
}

void ListCandidates(const BookCandidateList& list) {
    std::fprintf(LogStream, " Opening database: %d book positions.\n", BookPositions);
    if (list.count == 0) {
        std::fprintf(LogStream, " In this position, there is no book move.\n\n");
        return;
    }
    if (list.count == 1)
        std::fprintf(LogStream, " In this position, there is one book move:\n");
    else
        std::fprintf(LogStream, " In this position, there are %d book moves:\n", list.count);
    for (int i = 0; i < list.count; ++i) {
        const BookCandidate& c = list.entries[i];
        FormatMoveSan(c.move, 1);
        std::fprintf(LogStream, " %s(%2.0f/%d/%d/%d) ", SanText, ListedScore(c), c.wins,
                     c.losses, c.draws);
        if ((i + 1) % CandidatesPerListingLine == 0) std::fprintf(LogStream, "\n");
    }
    if (list.count % CandidatesPerListingLine != 0) std::fprintf(LogStream, " \n \n");
}

void PickAtRandom(const BookCandidateList& list, MoveWord& chosen) {
    // The list must not be empty, or the remainder divides by zero. The number printed below
    // counts from 0 in the order of the listing, as this policy does not sort.
    const int pick = std::rand() % list.count;
    const BookCandidate& c = list.entries[pick];
    chosen = c.move;
    if (!Chatty()) return;
    std::printf("\n(Random picked move #%d %s%s from above list)\n", pick,
                SquareNames[SourceOf(c.move)], SquareNames[TargetOf(c.move)]);
    const int games = c.wins + c.losses + c.draws;
    if (games != 0)
        std::printf("B p=%2.0f\n", (c.wins + c.draws) * 100.0 / games);
    else
        std::printf("p=NO EXPERIENCES\n");
}

// Draws among the best-weighted moves in proportion to their weights.
BookStatus PickPreferred(BookCandidateList& list, bool quiet, MoveWord& chosen) {
    SortByWeight(list);
    if (!quiet) {
        for (int i = 0; i < list.count; ++i) {
            FormatMoveSan(list.entries[i].move, 1);
            std::printf(" %s(%d) ", SanText, list.entries[i].weight);
            if ((i + 1) % WeightsPerLine == 0) std::printf("\n");
        }
        if (list.count % WeightsPerLine != 0) std::printf(" \n \n");
    }
    const int pool = std::min(list.count, BookPickCount);
    if (pool < 1) return BookNoCandidate;
    int total = 0;
    for (int i = 0; i < pool; ++i) total += list.entries[i].weight;
    // Reached when the whole pool weighs 0; without this exit the remainder below would divide by
    // zero.
    if (total == 0) return BookNoCandidate;
    // Weights 60, 30 and 10 total 100, so draw starts between 0 and 99. A draw of 65 becomes 5
    // after the first move and -25 after the second, which is chosen. A weight of 0 cannot turn
    // draw negative.
    int draw = std::rand() % total;
    for (int i = 0; i < pool; ++i) {
        draw -= list.entries[i].weight;
        if (draw < 0) {
            chosen = list.entries[i].move;
            break;
        }
    }
    return BookDone;
}

// Needs at least one candidate: the best and worst policies index the list without a check. They
// take a move even when its weight is 0, while BookPrefer can report that no move is usable.
BookStatus RunBookPolicy(BookCandidateList& list, bool quiet, MoveWord& chosen) {
    switch (BookPolicy) {
        case BookRandom:
            PickAtRandom(list, chosen);
            break;
        case BookBest:
            SortByWeight(list);
            chosen = list.entries[0].move;
            break;
        case BookWorst:
            SortByWeight(list);
            chosen = list.entries[list.count - 1].move;
            break;
        case BookPrefer:
            return PickPreferred(list, quiet, chosen);
        default:
            break;  // off: nothing is chosen
    }
    return BookDone;
}

}  // namespace

BookStatus LoadBookForPlay(bool quiet) {
    if (BookSearched) return BookLoaded ? BookDone : BookNotFound;
    // Set before the search, so a missing or damaged book is not looked for again at the next
    // move; compiling a book clears it.
    BookSearched = 1;
    const char* name = nullptr;
    FileHandle file = OpenFirstBook(name);
    if (!file) {
        if (!quiet) std::fprintf(LogStream, " No book found.\n\n");
        return BookNotFound;
    }
    if (Chatty()) std::fprintf(LogStream, "Loading book from %s.\n", name);
    const std::uint64_t stored = ReadBigEndian32(file.get());
    // Must precede loading, which allocates by BookTableBits. The larger count wins, so a header
    // that says 0 over 1000 records still gets a table with room for them.
    BookTableBits = PlayTableBits(std::max(stored, RecordsInFile(file.get())));
    const BookStatus status = LoadBookRecords(file.get());
    file.reset();
    if (status == BookTableFull) {
        std::fprintf(stderr, "File %s is damaged.\n", name);
        return BookNotFound;
    }
    if (status != BookDone) return status;
    if (Chatty()) std::fprintf(LogStream, "%d hash collisions... ", BookCollisions);
    return BookDone;
}

void FindBookCandidates(BookCandidateList& list) {
    const int side = Board.sideToMove;
    MoveListBounds[2] = MoveListBounds[1];
    GenerateAllMoves(1);
    RemoveIllegalMoves();
    const int first = MoveListBounds[1];
    const int last = MoveListBounds[2];
    for (int i = first; i < last; ++i) {
        MoveWord move = MoveStack[i].move & MoveIdentityMask;
        // PositionKey is read while the move stands on the board; taking the move back lets the
        // next one start from the same position. The key is filed under the move's offset in the
        // root list, which is how the second loop pairs the two.
        PlayMove(side, move);
        BookCandidateKeys[i - first] = PositionKey;
        TakeBackMove(side ^ 1, move);
    }
    list.count = 0;
    for (int i = first; i < last; ++i) {
        const BookEntry* entry = FindBookEntry(BookCandidateKeys[i - first]);
        if (entry == nullptr) continue;
        if (list.count == MaxBookCandidates) {
            std::fprintf(LogStream, " Too many matches in book.\n\n");
            break;
        }
        BookCandidate& c = list.entries[list.count++];
        c = {MoveStack[i].move & MoveIdentityMask, 0, entry->wins, entry->losses, entry->draws};
        c.weight = CandidateWeight(c);
    }
}

BookStatus ChooseBookMove(int listing, MoveWord& chosen) {
    const bool quiet = FlagIsSet(XboardMode) && !listing;
    const BookStatus loaded = LoadBookForPlay(quiet);
    if (loaded != BookDone) return loaded;
    FindBookCandidates(Candidates);
    if (!quiet) {
        ListCandidates(Candidates);
        std::fflush(LogStream);
    }
    if (Candidates.count == 0) return BookNoCandidate;
    const BookStatus status = RunBookPolicy(Candidates, quiet, chosen);
    std::fflush(stdout);
    return status;
}
