/*
 * Supplies the randr tests with fixed modes, a bounded wait, a child process that holds a trial,
 * and a fixture that restores the screen. The mode found by the first SetUp is recorded once for
 * the whole process. Each TearDown applies it again and checks that no trial or created mode is
 * left for the next test.
 */
#include "RandRTestSupport.h"

#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/ModeLine.h>
// Xlib's headers define None, which GoogleTest's headers use as a name: they come last.
#include <x11/RandRDriver.h>

#include <cstdlib>
#include <vector>

#include <poll.h>
#include <unistd.h>
#include <ostream>

namespace {

constexpr bigtime_t kPollInterval = 20'000;
constexpr int kClientTimeoutMs = 20'000;

}  // namespace

display_mode preset_640x480()
{
	// The clock is in kHz: 31500000 / (840 * 500) gives 75 Hz.
	return applied_mode({31500, 640, 656, 720, 840, 480, 481, 484, 500,
		B_POSITIVE_HSYNC | B_POSITIVE_VSYNC});
}

display_mode mode_1280x1024()
{
	return applied_mode({108000, 1280, 1328, 1440, 1688, 1024, 1025, 1028, 1066,
		B_POSITIVE_HSYNC | B_POSITIVE_VSYNC});
}

bool trial_running()
{
	auto* driver = dynamic_cast<kit::RandRDriver*>(&kit::screen_driver());
	if (driver == nullptr) {
		fprintf(stderr, "the screen driver is \"%s\", not randr\n", kit::screen_driver().Name());
		abort();
	}
	return driver->TrialRunning();
}

bool wait_until(const std::function<bool()>& condition, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	// The condition is tested before the deadline, so even a zero timeout checks it once.
	while (!condition()) {
		if (system_time() > deadline)
			return false;
		snooze(kPollInterval);
	}
	return true;
}

pid_t start_trial_client(const display_mode& mode, bool keep, std::optional<BPoint> windowAt,
	std::string* said)
{
	int output[2];
	if (pipe(output) != 0)
		return -1;
	std::vector<std::string> arguments = {
		"/proc/self/exe", "--trial-client", kit::format_mode_line(mode.timing)};
	if (keep)
		arguments.push_back("--keep");
	if (windowAt) {
		arguments.push_back("--window-at");
		arguments.push_back(std::to_string(static_cast<int>(windowAt->x)));
		arguments.push_back(std::to_string(static_cast<int>(windowAt->y)));
	}
	// The pointers refer into the strings of `arguments`, which must not grow or change from here
	// on.
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	pid_t pid = fork();
	if (pid == 0) {
		dup2(output[1], STDOUT_FILENO);
		close(output[0]);
		close(output[1]);
		execv(argv[0], argv.data());
		// Reached only when execv fails; _exit skips the exit handlers inherited from the test
		// process.
		_exit(127);
	}
	// With the parent's write end closed, a child that dies silently ends the read at once,
	// leaving `said` empty.
	close(output[1]);
	pollfd readable{output[0], POLLIN, 0};
	char text[64] = "";
	if (poll(&readable, 1, kClientTimeoutMs) == 1) {
		ssize_t got = read(output[0], text, sizeof text - 1);
		text[got > 0 ? got : 0] = '\0';
	}
	close(output[0]);
	*said = text;
	// The caller must reap this process, even after a timeout; it is -1 when fork failed.
	return pid;
}

std::string built_command(const char* name)
{
	const char* directory = getenv("SCANWRIGHT_BIN_DIR");
	return std::string(directory != nullptr ? directory : SW_BINARY_DIR) + "/" + name;
}

void RandRTest::SetUp()
{
	// Called for its effect: the first call must come before a test switches modes.
	StartMode();
	ASSERT_FALSE(trial_running());
}

void RandRTest::TearDown()
{
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode start = StartMode();
		EXPECT_EQ(screen.SetMode(&start), B_OK);
	}
	EXPECT_FALSE(trial_running());
	XrandrReport report = read_xrandr();
	EXPECT_TRUE(report.Named("scanwright-").empty()) << report.text;
	EXPECT_EQ(report.width, StartMode().virtual_width);
}

const display_mode& RandRTest::StartMode()
{
	static const display_mode start = CurrentMode();
	return start;
}

display_mode RandRTest::CurrentMode()
{
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode mode;
	EXPECT_EQ(screen.GetMode(&mode), B_OK);
	return mode;
}
