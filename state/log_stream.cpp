#include "state/log_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* LogStream = stdout;
char LogPath[LogPathSize] = {};
char GamePath[LogPathSize] = {};
char OpponentName[OpponentNameSize] = {};
int ComputerRating = 0;
int OpponentRating = 0;

namespace {

constexpr int LogSlots = 1000;

// A log left open by an earlier "name" is closed only once the stream has moved on, so
// that no handle is left behind over a long run of games.
void SwitchLogStream(std::FILE* next) {
    std::FILE* previous = LogStream;
    LogStream = next;
    if (previous != stdout && previous != next) std::fclose(previous);
}

}  // namespace

void OpenNextLogFile() {
    for (int slot = 0; slot < LogSlots; ++slot) {
        std::snprintf(LogPath, sizeof LogPath, "log.%03d", slot);
        std::snprintf(GamePath, sizeof GamePath, "game.%03d", slot);
        if (access(LogPath, F_OK) == 0) continue;
        std::FILE* file = std::fopen(LogPath, "w");
        if (file == nullptr)
            std::fprintf(stderr, "Failed to open %s for writing: %s\n", LogPath,
                         std::strerror(errno));
        SwitchLogStream(file != nullptr ? file : stdout);
        return;
    }
    std::fprintf(stderr, "Could not create logfile, all slots occupied.\n");
    std::fprintf(stderr, "You may consider deleting or renaming your existing logfiles.\n");
}

void CloseLogFile() { SwitchLogStream(stdout); }
