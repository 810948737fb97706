// Kit-internal: opening a file that is about to be read without being caught by what may stand in
// its place. A FIFO would block the open (and every reader after it) until someone writes to it,
// a device or a socket has no content to read: only a regular file is opened.
#pragma once

#include <SupportDefs.h>

#include <sys/types.h>

namespace kit {

// Opens `path` with `flags` (O_RDONLY, O_RDWR, ...; O_NONBLOCK, O_NOCTTY and O_CLOEXEC are added)
// into `*fd`. B_BAD_TYPE, with nothing left open, when the path names anything but a regular
// file; otherwise the status of the failed open (errno tells why) or B_OK. Symbolic links are
// followed unless `flags` holds O_NOFOLLOW.
status_t open_regular_file(const char* path, int flags, int* fd, mode_t mode = 0600);

// Why a file could not be opened or read, for a message: "not a regular file" for B_BAD_TYPE,
// else the text of errno.
const char* file_failure_text(status_t status);

}  // namespace kit
