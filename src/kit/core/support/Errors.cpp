/*
 * Translates errno values into the kit's status codes; several share one code, so the result does
 * not always tell which errno it was.
 */
#include <Errors.h>

#include <cerrno>

int32_t status_from_errno(int error)
{
	switch (error) {
		case 0:
			return B_OK;
		case ENOMEM:
			return B_NO_MEMORY;
		case EIO:
			return B_IO_ERROR;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case ENOENT:
			return B_ENTRY_NOT_FOUND;
		case EEXIST:
			return B_FILE_EXISTS;
		case ENOTDIR:
			return B_NOT_A_DIRECTORY;
		case ENOSPC:
		case EDQUOT:
		case EFBIG:
			return B_DEVICE_FULL;
		case EROFS:
			return B_READ_ONLY_DEVICE;
		case ENOTSUP:
			return B_NOT_SUPPORTED;
		case ERANGE:
			return B_BUFFER_OVERFLOW;
		case EINVAL:
			return B_BAD_VALUE;
		case EBUSY:
			return B_BUSY;
		// On Linux EAGAIN has this same value and lands here too; a separate case for it would not
		// compile.
		case EWOULDBLOCK:
			return B_WOULD_BLOCK;
		case ETIMEDOUT:
			return B_TIMED_OUT;
		case EINTR:
			return B_INTERRUPTED;
		case ENODATA:
			return B_ENTRY_NOT_FOUND;
		default:
			return B_ERROR;
	}
}
