// The engine's results against each opponent, kept in "players.dat".
// Owner: files/players.cpp.
#pragma once

#include <cstdint>
#include <vector>

constexpr int PlayerNameSize = 52;
constexpr int PlayerNameLength = 49;  // what the file's "%49s" reads back whole

struct PlayerRecord {
    char name[PlayerNameSize];  // the opponent's name without blanks, at most 49 characters
    std::int32_t wins;          // games the engine won against this opponent
    std::int32_t losses;        // games it lost
    std::int32_t draws;         // games drawn, or ended with a result it did not recognise
};

// The table as last loaded; it grows with the file, so no opponent's line is ever dropped.
extern std::vector<PlayerRecord> PlayerTable;

// Counts one game against name with the result text ("1-0 {White mates}" and so on) from
// the side the engine played, and rewrites "players.dat". A count stays at 2147483647 once
// it is there.
void TallyOpponentResult(const char* name, const char* result);
// "list": the table ordered by key, with each opponent's score.
void PrintPlayerTable(const char* key);

// Reads the records of "players.dat" as "%49s %d %d %d" would, except that a count beyond
// 32 bits reads as the nearest 32-bit value; a line without all four fields, or without a
// name, is skipped. False when the file is there but could not be opened or read whole.
bool LoadPlayerTable();
// Rewrites "players.dat" in the "reverse" order; the old file stays whole until the new
// one is complete.
void SavePlayerTable();
// The first record whose name begins name, or -1.
int FindPlayerRecord(const char* name);
// Sorts by a key that begins "score", "name" or "reverse"; any other key keeps the order.
void OrderPlayerTable(const char* key);

// (wins + draws / 2) × 100 / games in whole numbers; 0 for a record without games.
long long PlayerScorePercent(const PlayerRecord& record);
