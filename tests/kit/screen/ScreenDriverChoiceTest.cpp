// The choice of screen driver, made once per process: each case runs in a child process. The
// virtual screen stands in wherever the driver asked for or preferred cannot start.
#include "ScreenDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

void ChooseAndExit(const char* wanted, const char* display)
{
	setenv("SCANWRIGHT_SCREEN", wanted, 1);
	if (display != nullptr)
		setenv("DISPLAY", display, 1);
	else
		unsetenv("DISPLAY");
	std::exit(std::strcmp(kit::screen_driver().Name(), "virtual") == 0 ? 0 : 2);
}

TEST(ScreenDriverChoice, TheVirtualScreenStandsIn)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(ChooseAndExit("virtual", nullptr), ::testing::ExitedWithCode(0), "^$");
	EXPECT_EXIT(ChooseAndExit("", nullptr), ::testing::ExitedWithCode(0), "^$");
	EXPECT_EXIT(ChooseAndExit("", "unix:32767"), ::testing::ExitedWithCode(0), "");
	EXPECT_EXIT(ChooseAndExit("randr", "unix:32767"), ::testing::ExitedWithCode(0),
		"scanwright: SCANWRIGHT_SCREEN=randr, but the X server on \\$DISPLAY cannot set modes "
		"through RandR 1.2; using the virtual screen\n$");
	EXPECT_EXIT(ChooseAndExit("xrandr", nullptr), ::testing::ExitedWithCode(0),
		"^scanwright: SCANWRIGHT_SCREEN must be \"virtual\" or \"randr\", not \"xrandr\"; "
		"choosing the screen driver automatically\n$");
}

}  // namespace
