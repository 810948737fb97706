// What the RandR tests share: the modes they try, the driver under test, and a fixture that
// starts and ends every test at the server's start mode with no mode of ours left behind.
#pragma once

#include "XrandrReport.h"

#include <ScratchEnvironment.h>

#include <Accelerant.h>
#include <OS.h>
#include <Point.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The 640 x 480 preset as Apply builds it: 31.5 MHz, 640 656 720 840, 480 481 484 500,
// positive syncs, 32 bits per pixel, flags 15.
display_mode preset_640x480();
// 1280 x 1024 at 60 Hz: larger than the start mode in both directions.
display_mode mode_1280x1024();

// Whether the process's screen driver, which main made the randr one, runs a trial.
bool trial_running();

// Polls `condition` until it holds or `timeout` microseconds have passed.
bool wait_until(const std::function<bool()>& condition, bigtime_t timeout);

// Runs this test binary as a program that tries `mode` through BScreen and stays in the trial,
// with its main window at `windowAt` when given; what it said ("switched\n" or "refused\n").
pid_t start_trial_client(const display_mode& mode, bool keep, std::optional<BPoint> windowAt,
	std::string* said);

// The path of a command of the build (SCANWRIGHT_BIN_DIR).
std::string built_command(const char* name);

class RandRTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// The server's mode when the tests began (the configuration's 1024x768).
	static const display_mode& StartMode();
	static display_mode CurrentMode();
};
