#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "state/input_line.h"

namespace {

constexpr int MaxLinkHops = 40;  // as many as the system follows in one path
constexpr mode_t PermissionBits = 07777;

// The permissions a plain fopen would give a new file.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void TakeOverOwnerAndMode(int descriptor, const struct stat& old) {
    // Only root may give another owner, and a user only a group the user is in; what may
    // not be given stays the user's own, as on any new file.
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
        fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // the user's own group, then
    }
    // After the owner: a change of owner clears the set-id bits.
    fchmod(descriptor, old.st_mode & PermissionBits);
}

// Removes the draft of a failed rewrite; errno keeps the failure, not the removal's.
void RemoveDraft(const std::string& draft) {
    const int error = errno;
    unlink(draft.c_str());
    errno = error;
}

// Everything that must reach the disk before the draft may replace the old file.
bool CloseSafely(std::FILE* stream) {
    bool written =
        std::fflush(stream) == 0 && std::ferror(stream) == 0 && fsync(fileno(stream)) == 0;
    if (std::fclose(stream) != 0) written = false;
    return written;
}

}  // namespace

std::string KeptFileTarget(const char* path) {
    std::filesystem::path target = path;
    std::error_code error;
    // Only a link the user made is followed: one planted in a shared folder by someone else
    // must not lead the rewrite to a file of the user's elsewhere. Such a link stays the
    // target, and is no regular file to rewrite.
    struct stat link;
    for (int hop = 0; hop < MaxLinkHops && lstat(target.c_str(), &link) == 0 &&
                      S_ISLNK(link.st_mode) && link.st_uid == geteuid();
         ++hop) {
        const std::filesystem::path to = std::filesystem::read_symlink(target, error);
        if (error) break;
        target = to.is_absolute() ? to : target.parent_path() / to;
    }
    return target.string();
}

KeptFileLock::KeptFileLock(const char* path, LockWait wait) {
    // A file of its own beside the target, which the rename never replaces; one for each
    // kept file, so that a long compilation of the book holds up no result. A lock file that
    // cannot be made (a folder that may not be written, a planted link) leaves the rewrite
    // unguarded.
    const std::string target = KeptFileTarget(path);
    // Beside a device or a pipe no lock is wanted, and nothing is rewritten.
    struct stat status;
    if (lstat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return;
    const std::string lockPath = target + ".lock";
    lock_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (lock_ < 0) return;
    if (wait == LockWait::UntilFree) {
        while (flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
            // a signal cut the wait short: wait on
        }
        return;
    }
    // A wait that the end of the program cuts short: the other run may hold it for long.
    constexpr timespec Pause = {0, 10'000'000};
    while (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return;  // no lock to be had: unguarded
        if (EndIsRequested()) {
            given_up_ = true;
            return;
        }
        nanosleep(&Pause, nullptr);
    }
}

KeptFileLock::~KeptFileLock() {
    if (lock_ >= 0) close(lock_);  // and the lock goes with it
}

bool ReplaceFile(const char* path, const std::function<bool(std::FILE*)>& write) {
    const std::string target = KeptFileTarget(path);
    struct stat old;
    const bool exists = lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EINVAL;  // a pipe, a device or a link not followed is no file to keep results in
        return false;
    }
    // A file that would not open for writing is write-protected: it stays as it is.
    if (exists && access(target.c_str(), W_OK) != 0) return false;

    // A name of its own, created exclusively: never an existing file or a planted link.
    std::string draft = target + ".XXXXXX";
    const int descriptor = mkstemp(draft.data());
    if (descriptor < 0) return false;
    std::FILE* stream = fdopen(descriptor, "wb");
    if (stream == nullptr) {
        close(descriptor);
        RemoveDraft(draft);
        return false;
    }
    if (exists)
        TakeOverOwnerAndMode(descriptor, old);
    else
        fchmod(descriptor, NewFileMode());
    bool replaced = write(stream);
    if (!CloseSafely(stream)) replaced = false;
    if (replaced && std::rename(draft.c_str(), target.c_str()) != 0) replaced = false;
    if (!replaced) RemoveDraft(draft);
    return replaced;
}
