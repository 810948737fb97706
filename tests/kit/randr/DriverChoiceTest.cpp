// Which X servers the randr driver takes: one whose outputs can be given new timings. Xvfb's
// screen has modes without timings and refuses new ones: the virtual screen serves there.
#include "ChildProcess.h"
#include "DummyXorg.h"
#include "RandRTestSupport.h"

#include <ScreenDriver.h>

#include <csignal>
#include <cstdlib>
// After GoogleTest: Xlib's headers define None.
#include <x11/RandRDriver.h>

namespace {

constexpr int kStartTimeoutMs = 30000;

TEST(RandRDriverChoice, TakesXorgButNotXvfb)
{
	EXPECT_STREQ(kit::screen_driver().Name(), "randr");
	EXPECT_NE(kit::RandRDriver::Open(DummyXorg::Display().c_str()), nullptr);

	pid_t xvfb = -1;
	std::string number = start_x_server({"Xvfb", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
		std::string(getenv("XDG_RUNTIME_DIR")) + "/Xvfb.output", kStartTimeoutMs, &xvfb);
	ASSERT_FALSE(number.empty()) << "Xvfb did not start (tools/install-deps installs xvfb)";
	std::string display = ":" + number;
	EXPECT_EQ(kit::RandRDriver::Open(display.c_str()), nullptr);
	stop_child(xvfb, SIGTERM);
}

}  // namespace
