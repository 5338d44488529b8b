/*
 * Opens a file exclusively and later closes it with one report, in which the first failure known
 * wins over later ones.
 */
#include "files/written_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* CreateNewFile(const char* path) {
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = fdopen(descriptor, "w");
    if (stream == nullptr) {
        // close may set errno itself, so the reason fdopen failed is kept across it.
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return stream;
}

void CloseWrittenFile(std::FILE* stream, const char* path, int error) {
    if (std::fflush(stream) != 0 && error == 0) error = errno;
    // A write failed earlier and its errno is gone (the log is written from everywhere).
    if (std::ferror(stream) != 0 && error == 0) error = EIO;
    // Runs even after an earlier error, since it also releases the stream.
    if (std::fclose(stream) != 0 && error == 0) error = errno;
    if (error != 0) std::fprintf(stderr, "Could not write to %s: %s\n", path, std::strerror(error));
}
