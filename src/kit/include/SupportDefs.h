// Fixed-width integer names, status codes and type codes shared by every kit.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;
typedef int32 thread_id;

#include <Errors.h>

// Type codes of attribute and message data: four characters, most significant first.
enum : type_code {
	B_ANY_TYPE = 'ANYT',
	B_BOOL_TYPE = 'BOOL',
	B_FLOAT_TYPE = 'FLOT',
	B_INT32_TYPE = 'LONG',
	B_INT64_TYPE = 'LLNG',
	B_POINT_TYPE = 'BPNT',
	B_RECT_TYPE = 'RECT',
	B_RAW_TYPE = 'RAWT',
	B_STRING_TYPE = 'CSTR',
	B_POINTER_TYPE = 'PNTR',
	B_MESSAGE_TYPE = 'MSGG',
};

constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;
