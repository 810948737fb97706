// The choice of display backend, made once per process: each case runs in a child process.
#include "DisplayBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void ChooseAndExit(const char* wanted, const char* display = nullptr)
{
	setenv("SCANWRIGHT_DISPLAY", wanted, 1);
	if (display != nullptr)
		setenv("DISPLAY", display, 1);
	else
		unsetenv("DISPLAY");
	std::exit(std::strcmp(kit::display_backend().Name(), "headless") == 0 ? 0 : 2);
}

// Headless only when asked for; everything else that finds no display ends the process with 1.
TEST(DisplayBackendChoice, HeadlessOnlyWhenAskedFor)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(ChooseAndExit("headless"), ::testing::ExitedWithCode(0), "^$");
	EXPECT_EXIT(ChooseAndExit("wayland"), ::testing::ExitedWithCode(1),
		"^scanwright: unknown SCANWRIGHT_DISPLAY \"wayland\" \\(known: .*headless\\)\n$");
	EXPECT_EXIT(ChooseAndExit(""), ::testing::ExitedWithCode(1),
		"^scanwright: no display to show a window on: DISPLAY is not set");
	EXPECT_EXIT(ChooseAndExit("", "unix:32767"), ::testing::ExitedWithCode(1),
		"^scanwright: cannot open the X display \"unix:32767\"\n$");
	EXPECT_EXIT(ChooseAndExit("x11", "unix:32767"), ::testing::ExitedWithCode(1),
		"^scanwright: cannot open the X display \"unix:32767\"\n"
		"scanwright: the x11 display cannot start\n$");
}

}  // namespace
