// Rewriting a file the program keeps (book.dat, players.dat) so that a full disk or a killed
// process never costs the old one, and so that the file stays what it was: a symbolic link
// stays a link to the file that is rewritten, the mode, owner and group stay, and a
// write-protected file is left alone. Owner: files/replace_file.cpp.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// The file that path names once the symbolic links the user made are followed: path itself
// when it is no link, and the name a dangling link points to, where the file is then
// created. A link of another user is not followed.
std::string KeptFileTarget(const char* path);

// How long a KeptFileLock waits for another run that holds it.
enum class LockWait {
    UntilFree,       // a rewrite of a few milliseconds: always wait
    UntilFreeOrEnd,  // a compilation: a request to end the program stops the wait
};

// Holds off every other run of the program that rewrites the same kept file, from the read
// of the old file to the rename of the new one, so that neither loses the other's change; a
// second one waits, then reads the first one's file. The lock is on "NAME.lock" beside the
// target, which the rename never replaces.
class KeptFileLock {
  public:
    KeptFileLock(const char* path, LockWait wait);
    ~KeptFileLock();
    KeptFileLock(const KeptFileLock&) = delete;
    KeptFileLock& operator=(const KeptFileLock&) = delete;

    // The wait ended because the program is to end: the file must be left alone.
    bool GivenUp() const { return given_up_; }

  private:
    int lock_ = -1;  // the lock file; -1 when it could not be opened, and nothing is locked
    bool given_up_ = false;
};

// Writes the new contents through write into a fresh file beside path's target, puts it on
// the disk and renames it over the target only when write succeeded and everything reached
// the disk. The new file takes the old one's mode, owner and group as far as the user may
// give them. Nothing is written when the old file is no regular file (EINVAL) or could not
// be opened for writing (the error of access). On failure the old file stands, the draft is
// removed and errno tells the failure.
bool ReplaceFile(const char* path, const std::function<bool(std::FILE*)>& write);
