// The choice of display backend, made once per process: each case runs in a child process.
#include "DisplayBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void ChooseAndExit(const char* wanted)
{
	setenv("SCANWRIGHT_DISPLAY", wanted, 1);
	std::exit(std::strcmp(kit::display_backend().Name(), "headless") == 0 ? 0 : 1);
}

TEST(DisplayBackendChoice, UnknownNameFallsBackToHeadlessAndSaysSo)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(ChooseAndExit("wayland"), ::testing::ExitedWithCode(0),
		"unknown SCANWRIGHT_DISPLAY \"wayland\" \\(known: .*headless\\); running headless");
	EXPECT_EXIT(ChooseAndExit("headless"), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
