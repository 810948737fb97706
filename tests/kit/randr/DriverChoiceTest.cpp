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
#include <x11/X11Connection.h>
#include <x11/XwaylandSignals.h>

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

// The dummy driver's sixteen outputs are each asked for, all before the first answer is read:
// every name comes back, in the server's order, and none of them looks like Xwayland's; the
// monitor's model is the one the server's configuration names.
TEST(RandRDriverChoice, ReadsEveryOutputOfTheServer)
{
	std::string error;
	std::unique_ptr<kit::X11Connection> connection =
		kit::X11Connection::Open(DummyXorg::Display().c_str(), &error);
	ASSERT_NE(connection, nullptr) << error;
	const kit::XServerSignals signals = kit::read_server_signals(*connection);
	ASSERT_EQ(signals.outputNames.size(), 16u);
	for (size_t i = 0; i < signals.outputNames.size(); i++)
		EXPECT_EQ(signals.outputNames[i], "DUMMY" + std::to_string(i));
	EXPECT_EQ(signals.vidModeModel, "MultiSync");
	EXPECT_FALSE(signals.randrEmulation);
	EXPECT_FALSE(signals.xwaylandExtension);
	EXPECT_FALSE(kit::is_xwayland(signals));
}

}  // namespace
