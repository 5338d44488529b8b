// Opening a data file for reading only when it is a plain file on the disk. A named pipe
// would block the open (or the first read) for ever, and a device such as /dev/zero never
// ends. Owner: files/regular_file.cpp.
#pragma once

#include "files/file_handle.h"

// path opened for reading, or nullptr with errno set when it cannot be opened or is not a
// regular file (EINVAL then).
FileHandle OpenRegularFile(const char* path);
