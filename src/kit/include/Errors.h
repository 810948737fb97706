// Status codes: B_OK is zero, every error is negative.
#pragma once

#include <cstdint>

enum : int32_t {
	B_OK = 0,
	B_NO_ERROR = 0,
	B_GENERAL_ERROR_BASE = INT32_MIN,
	B_ERROR = -1,
	B_NO_MEMORY = B_GENERAL_ERROR_BASE + 0,
	B_IO_ERROR,
	B_PERMISSION_DENIED,
	B_BAD_INDEX,
	B_BAD_TYPE,
	B_BAD_VALUE,
	B_MISMATCHED_VALUES,
	B_NAME_NOT_FOUND,
	B_NAME_IN_USE,
	B_TIMED_OUT,
	B_INTERRUPTED,
	B_WOULD_BLOCK,
	B_CANCELED,
	B_NO_INIT,
	B_BUSY,
	B_NOT_ALLOWED,
	B_BAD_DATA,
	B_DONT_DO_THAT,
	B_BAD_PORT_ID,
	B_BAD_THREAD_ID,
	B_ENTRY_NOT_FOUND,
	B_FILE_EXISTS,
	B_NOT_A_DIRECTORY,
	B_DEVICE_FULL,
	B_READ_ONLY_DEVICE,
	B_NOT_SUPPORTED,
	B_BUFFER_OVERFLOW,
	B_BAD_HANDLER,
	B_UNSUPPORTED,
};

// Maps an errno value to the matching status code (B_ERROR for codes without a counterpart).
int32_t status_from_errno(int error);
