// A property a fuzz target holds its input to. A broken one aborts, so that libFuzzer keeps the
// input as a crash artifact and the run fails.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
	do {                                                                                           \
		if (!(condition)) {                                                                        \
			std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
			std::abort();                                                                          \
		}                                                                                          \
	} while (false)
