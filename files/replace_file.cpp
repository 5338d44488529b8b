#include "files/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// The permissions a plain fopen would give a new file.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Everything that must reach the disk before the draft may replace the old file.
bool CloseSafely(std::FILE* stream) {
    bool written =
        std::fflush(stream) == 0 && std::ferror(stream) == 0 && fsync(fileno(stream)) == 0;
    if (std::fclose(stream) != 0) written = false;
    return written;
}

}  // namespace

bool ReplaceFile(const char* path, const std::function<bool(std::FILE*)>& write) {
    // A name of its own, created exclusively: never an existing file or a planted link.
    std::string draft = std::string(path) + ".XXXXXX";
    const int descriptor = mkstemp(draft.data());
    if (descriptor < 0) return false;
    std::FILE* stream = fdopen(descriptor, "wb");
    if (stream == nullptr) {
        close(descriptor);
        unlink(draft.c_str());
        return false;
    }
    fchmod(descriptor, NewFileMode());
    bool replaced = write(stream);
    if (!CloseSafely(stream)) replaced = false;
    if (replaced && std::rename(draft.c_str(), path) != 0) replaced = false;
    if (!replaced) {
        const int error = errno;  // the caller reports the write's error, not the unlink's
        unlink(draft.c_str());
        errno = error;
    }
    return replaced;
}
