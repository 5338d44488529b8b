#include "files/players.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "board/types.h"
#include "files/file_handle.h"
#include "files/regular_file.h"
#include "files/replace_file.h"
#include "state/engine_flags.h"
#include "state/game_state.h"
#include "state/input_line.h"

std::vector<PlayerRecord> PlayerTable;

namespace {

constexpr const char* PlayersFile = "players.dat";
constexpr int LinesBetweenPauses = 10;

enum class Outcome { WhiteWon, BlackWon, Other };

Outcome ClassifyResult(const char* result) {
    if (std::strncmp(result, "1-0", 3) == 0) return Outcome::WhiteWon;
    if (std::strncmp(result, "0-1", 3) == 0) return Outcome::BlackWon;
    return Outcome::Other;  // "1/2-1/2", "*" and anything else count as draws
}

bool BeginsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A hand-edited file may hold a record without games, or with negative counts.
long long GamesPlayed(const PlayerRecord& record) {
    return static_cast<long long>(record.wins) + record.losses + record.draws;
}

long long Points(const PlayerRecord& record) {
    return static_cast<long long>(record.wins) + record.draws / 2;
}

// 1 only against an opponent who lost or drew nothing; 0 for a record without games.
long long PlayerRatio(const PlayerRecord& record) {
    const long long games = GamesPlayed(record);
    return games > 0 ? Points(record) / games : 0;
}

template <long long (*Value)(const PlayerRecord&)>
int LargerFirst(const void* a, const void* b) {
    const long long x = Value(*static_cast<const PlayerRecord*>(a));
    const long long y = Value(*static_cast<const PlayerRecord*>(b));
    return (x < y) - (x > y);
}

int ByName(const void* a, const void* b) {
    return std::strcmp(static_cast<const PlayerRecord*>(a)->name,
                       static_cast<const PlayerRecord*>(b)->name);
}

// The shown score keeps the half point of a draw.
double ShownScore(const PlayerRecord& record) {
    const long long games = GamesPlayed(record);
    if (games <= 0) return 0;
    const float points = static_cast<float>(record.wins) + 0.5f * static_cast<float>(record.draws);
    return points * 100.0 / static_cast<double>(games);
}

// The pause waits for a person: never in engine mode nor when the input is not a terminal,
// where it would stall an interface or eat the next command.
bool ListingMayPause() { return !FlagIsSet(XboardMode) && isatty(STDIN_FILENO); }

void PauseListing() {
    std::printf("[Type a character to continue.]\n");
    std::fflush(stdout);
    InputThread.awaitNextLine();
}

// Skips white space as a blank in a scanf format does; the next character, or EOF.
int SkipBlanks(std::FILE* file) {
    int c;
    while ((c = std::getc(file)) != EOF && std::isspace(c)) {
        // blanks and line ends separate the fields alike
    }
    if (c != EOF) std::ungetc(c, file);
    return c;
}

// A word of at most 49 bytes, as "%49s" reads it: the rest of a longer word is left for the
// next field. False at the end of the file.
bool ReadName(std::FILE* file, char (&name)[PlayerNameSize]) {
    if (SkipBlanks(file) == EOF) return false;
    for (int length = 0; length < PlayerNameLength; ++length) {
        const int c = std::getc(file);
        if (c == EOF || std::isspace(c)) {
            if (c != EOF) std::ungetc(c, file);
            break;
        }
        name[length] = static_cast<char>(c);
    }
    return true;
}

// A number as "%d" reads it, except that one outside 32 bits is taken as the nearest 32-bit
// value instead of wrapping round to a small or negative count.
bool ReadCount(std::FILE* file, std::int32_t& count) {
    SkipBlanks(file);
    int c = std::getc(file);
    const bool negative = c == '-';
    if (c == '-' || c == '+') c = std::getc(file);
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF) std::ungetc(c, file);
        return false;
    }
    // Once past both ends of the range, more digits cannot bring a number back.
    constexpr std::int64_t Beyond = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; c != EOF && std::isdigit(c); c = std::getc(file))
        magnitude = std::min(magnitude * 10 + (c - '0'), Beyond);
    if (c != EOF) std::ungetc(c, file);
    count = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        negative ? -magnitude : magnitude, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
    return true;
}

// The fields of one record: how many were read (a line is whole with 4), or EOF at the end
// of the file. Like fscanf, it stops at the first field that is not there.
int ReadPlayerFields(std::FILE* file, PlayerRecord& record) {
    record = {};
    if (!ReadName(file, record.name)) return EOF;
    int fields = 1;
    for (std::int32_t* count : {&record.wins, &record.losses, &record.draws}) {
        if (!ReadCount(file, *count)) break;
        ++fields;
    }
    return fields;
}

// A tally at the largest count stays there: one more game must not turn wins into losses.
void CountOneMore(std::int32_t& tally) {
    if (tally < std::numeric_limits<std::int32_t>::max()) ++tally;
}

bool WriteRecords(std::FILE* file) {
    for (const PlayerRecord& record : PlayerTable)
        std::fprintf(file, "%s %d %d %d\n", record.name, record.wins, record.losses,
                     record.draws);
    return std::ferror(file) == 0;
}

}  // namespace

long long PlayerScorePercent(const PlayerRecord& record) {
    const long long games = GamesPlayed(record);
    return games > 0 ? Points(record) * 100 / games : 0;
}

bool LoadPlayerTable() {
    PlayerTable.clear();
    FileHandle file = OpenRegularFile(PlayersFile);
    if (!file) return errno == ENOENT;  // no file yet is an empty table
    PlayerRecord record;
    for (int fields; (fields = ReadPlayerFields(file.get(), record)) != EOF;) {
        // A record without a name (a word that begins with a NUL byte) would take the next
        // opponent's result and be written back as a line that never reads back.
        if (fields == 4 && record.name[0] != 0) PlayerTable.push_back(record);
    }
    return std::ferror(file.get()) == 0;
}

void SavePlayerTable() {
    OrderPlayerTable("reverse");
    ReplaceFile(PlayersFile, WriteRecords);  // on failure the old file stands
}

int FindPlayerRecord(const char* name) {
    for (std::size_t i = 0; i < PlayerTable.size(); ++i) {
        const char* stored = PlayerTable[i].name;
        if (std::strncmp(stored, name, std::strlen(stored)) == 0) return static_cast<int>(i);
    }
    return -1;
}

void OrderPlayerTable(const char* key) {
    int (*order)(const void*, const void*) = nullptr;
    if (BeginsWith(key, "score"))
        order = LargerFirst<PlayerScorePercent>;
    else if (BeginsWith(key, "name"))
        order = ByName;
    else if (BeginsWith(key, "reverse"))
        order = LargerFirst<PlayerRatio>;
    if (order != nullptr && !PlayerTable.empty())
        std::qsort(PlayerTable.data(), PlayerTable.size(), sizeof(PlayerRecord), order);
}

void TallyOpponentResult(const char* name, const char* result) {
    char stripped[PlayerNameSize] = {};
    std::size_t length = 0;
    for (const char* c = name; *c != 0 && length < PlayerNameLength; ++c)
        // A tab or other white space left in would split the line when it is read back.
        if (!std::isspace(static_cast<unsigned char>(*c))) stripped[length++] = *c;
    // No name to count under: an empty stored name would match every opponent after it.
    if (length == 0) return;

    // Another engine in this folder may be counting a game too: neither loses the other's.
    const KeptFileLock lock(PlayersFile, LockWait::UntilFree);
    // A table that could not be read whole must not be written back over the file.
    if (!LoadPlayerTable()) return;
    int index = FindPlayerRecord(stripped);
    if (index < 0) {
        PlayerRecord record = {};
        std::memcpy(record.name, stripped, sizeof record.name);
        PlayerTable.push_back(record);
        index = static_cast<int>(PlayerTable.size()) - 1;
    }
    PlayerRecord& record = PlayerTable[index];
    // The side the engine plays in this game: a search on the opponent's time would name
    // the opponent's.
    const Outcome outcome = ClassifyResult(result);
    const Outcome won = ComputerSide == White ? Outcome::WhiteWon : Outcome::BlackWon;
    const Outcome lost = ComputerSide == White ? Outcome::BlackWon : Outcome::WhiteWon;
    if (outcome == won)
        CountOneMore(record.wins);
    else if (outcome == lost)
        CountOneMore(record.losses);
    else
        CountOneMore(record.draws);
    SavePlayerTable();
}

void PrintPlayerTable(const char* key) {
    LoadPlayerTable();
    OrderPlayerTable(key);
    const bool mayPause = ListingMayPause();
    int printed = 0;
    for (const PlayerRecord& record : PlayerTable) {
        std::printf("%s %2.0f%% %d %d %d\n", record.name, ShownScore(record), record.wins,
                    record.losses, record.draws);
        if (++printed % LinesBetweenPauses == 0 && mayPause) PauseListing();
    }
    std::fflush(stdout);
}
