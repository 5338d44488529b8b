/*
 * Opens the path first and then checks the open descriptor, so the file tested is the very one the
 * returned stream reads.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileHandle OpenRegularFile(const char* path) {
    // Without O_NONBLOCK the open of a pipe that no one writes to never returns.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status;
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const int flags = fcntl(descriptor, F_GETFL);
    std::FILE* file = nullptr;
    // Only the open needed O_NONBLOCK; the other status flags stay.
    if (regular && flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(descriptor, "r");
    if (file == nullptr) {
        // Saved because close may overwrite errno; a directory opens read-only but ends here as
        // EINVAL.
        const int error = regular ? errno : EINVAL;
        close(descriptor);
        errno = error;
    }
    return FileHandle(file);
}
