#include "RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

status_t open_regular_file(const char* path, int flags, int* fd, mode_t mode)
{
	*fd = -1;
	// O_NONBLOCK makes the open of a FIFO return at once; on the regular file it is kept on, it
	// changes nothing.
	int opened = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
	if (opened < 0)
		return status_from_errno(errno);
	struct stat info {};
	status_t status = B_OK;
	if (fstat(opened, &info) != 0)
		status = status_from_errno(errno);
	else if (!S_ISREG(info.st_mode))
		status = B_BAD_TYPE;
	if (status != B_OK) {
		const int error = errno;
		close(opened);
		errno = error;
		return status;
	}
	*fd = opened;
	return B_OK;
}

const char* file_failure_text(status_t status)
{
	return status == B_BAD_TYPE ? "not a regular file" : strerror(errno);
}

}  // namespace kit
