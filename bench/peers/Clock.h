// The one clock every figure of the peer benchmarks is read from.
#pragma once

#include <cstdint>

#include <time.h>

inline int64_t now_ns()
{
	timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

constexpr int64_t kNsPerMs = 1000000;
