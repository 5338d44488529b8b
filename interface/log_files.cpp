#include "interface/log_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/written_file.h"
#include "state/log_stream.h"

namespace {

constexpr int LogSlots = 1000;

// The name of the file LogStream writes, for reporting it: LogPath moves on through the
// slots tried (to 999 when every slot is taken) while an earlier log stays open.
char OpenLogPath[LogPathSize] = {};

// Anything at all under the name, a link dangling or not included.
bool NameIsTaken(const char* path) {
    struct stat status;
    return lstat(path, &status) == 0;
}

}  // namespace

void OpenNextLogFile() {
    for (int slot = 0; slot < LogSlots; ++slot) {
        std::snprintf(LogPath, sizeof LogPath, "log.%03d", slot);
        std::snprintf(GamePath, sizeof GamePath, "game.%03d", slot);
        // A kept game whose log was deleted still holds its slot. The log is claimed by
        // creating it, so that of two programs in one folder only one gets the slot.
        if (NameIsTaken(GamePath)) continue;
        std::FILE* log = CreateNewFile(LogPath);
        if (log == nullptr && errno == EEXIST) continue;
        const int error = errno;
        // A log left open by an earlier "name" is closed, so that no handle is left behind
        // over a long run of games.
        CloseLogFile();
        if (log == nullptr) {
            std::fprintf(stderr, "Failed to open %s for writing: %s\n", LogPath,
                         std::strerror(error));
            return;
        }
        LogStream = log;
        std::memcpy(OpenLogPath, LogPath, sizeof OpenLogPath);
        return;
    }
    std::fprintf(stderr, "Could not create logfile, all slots occupied.\n");
    std::fprintf(stderr, "You may consider deleting or renaming your existing logfiles.\n");
}

void CloseLogFile() {
    if (!LogFileIsOpen()) return;
    std::FILE* log = LogStream;
    LogStream = stdout;
    CloseWrittenFile(log, OpenLogPath);
}
