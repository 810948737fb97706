// Under Xwayland the screen is the session's, and only the compositor sets its modes: the kit
// reads it as it is and refuses every mode, and RandR, which Xwayland answers as if it switched,
// is never taken at its word.
#include <ScratchEnvironment.h>
#include <SwaySession.h>
#include <XrandrReport.h>

#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/LoginMode.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
// After GoogleTest: Xlib's headers define None.
#include <x11/RandRDriver.h>
#include <x11/RandRScreen.h>
#include <x11/X11Connection.h>
#include <x11/XwaylandDriver.h>

namespace {

constexpr uint32 kPositive = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;

// "width 1024 start 1072 end 1176 total 1328" for `timing`, as xrandr shows it.
std::string horizontal(const display_timing& timing)
{
	return "width " + std::to_string(timing.h_display) + " start "
		+ std::to_string(timing.h_sync_start) + " end " + std::to_string(timing.h_sync_end)
		+ " total " + std::to_string(timing.h_total);
}

std::string vertical(const display_timing& timing)
{
	return "height " + std::to_string(timing.v_display) + " start "
		+ std::to_string(timing.v_sync_start) + " end " + std::to_string(timing.v_sync_end)
		+ " total " + std::to_string(timing.v_total);
}

TEST(XwaylandScreen, IsTheSessionsScreenReadOnly)
{
	EXPECT_STREQ(kit::screen_driver().Name(), "xwayland");
	EXPECT_EQ(kit::RandRDriver::Open(SwaySession::Display().c_str()), nullptr)
		<< "the randr driver took Xwayland";
}

TEST(XwaylandScreen, ReadsTheSizeAndRefreshOfTheSession)
{
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode mode;
	ASSERT_EQ(screen.GetMode(&mode), B_OK);
	XrandrReport report = read_xrandr();
	EXPECT_EQ(mode.timing.h_display, 1024);
	EXPECT_EQ(mode.timing.v_display, 768);
	EXPECT_EQ(mode.virtual_width, report.width);
	EXPECT_EQ(mode.virtual_height, report.height);
	EXPECT_EQ(horizontal(mode.timing), report.Current().horizontal) << report.text;
	EXPECT_EQ(vertical(mode.timing), report.Current().vertical) << report.text;
	double refresh = mode.timing.pixel_clock * 1000.0 / mode.timing.h_total / mode.timing.v_total;
	EXPECT_NEAR(refresh, 60.0, 0.5);
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
}

// Whether the mode is the one on screen, another of the same size, one Xwayland would fake for
// this client alone, or one no monitor could show: refused, and nothing changes.
TEST(XwaylandScreen, RefusesEveryModeAndChangesNothing)
{
	ScreenSummary before = summarize(read_xrandr());
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode current;
	ASSERT_EQ(screen.GetMode(&current), B_OK);
	display_mode same1024 = applied_mode({78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800,
		kPositive});
	display_mode small = applied_mode({31500, 640, 656, 720, 840, 480, 481, 484, 500, kPositive});
	display_mode broken = applied_mode({0, 640, 656, 720, 840, 480, 481, 484, 500, kPositive});
	for (display_mode mode : {current, same1024, small, broken}) {
		for (bool makeDefault : {false, true}) {
			EXPECT_EQ(screen.SetMode(&mode, makeDefault), B_NOT_ALLOWED);
			EXPECT_STREQ(screen.RefusalReason(), kit::XwaylandDriver::kRefusal);
		}
	}
	display_mode after;
	ASSERT_EQ(screen.GetMode(&after), B_OK);
	EXPECT_EQ(after, current);
	XrandrReport report = read_xrandr();
	EXPECT_EQ(summarize(report), before);
	EXPECT_TRUE(report.Named("scanwright-").empty()) << report.text;
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
}

// Xwayland takes a mode of its own size on the CRTC without an error and keeps only the size:
// the CRTC goes on showing Xwayland's mode. Read back, the switch is seen to have failed, and it
// is undone: the mode made for it is gone again.
TEST(XwaylandScreen, ASwitchThatDidNotTakeFails)
{
	ScreenSummary before = summarize(read_xrandr());
	std::string error;
	std::unique_ptr<kit::X11Connection> connection =
		kit::X11Connection::Open(SwaySession::Display().c_str(), &error);
	ASSERT_NE(connection, nullptr) << error;
	kit::RandRScreen randr(*connection);
	display_mode shown;
	ASSERT_EQ(randr.GetMode(&shown), B_OK);

	display_timing other{78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800, kPositive};
	EXPECT_EQ(randr.SetMode(other), B_NOT_SUPPORTED);
	EXPECT_NE(randr.LastError().find("did not take"), std::string::npos) << randr.LastError();

	display_mode after;
	ASSERT_EQ(randr.GetMode(&after), B_OK);
	EXPECT_EQ(after.timing, shown.timing);
	XrandrReport report = read_xrandr();
	EXPECT_EQ(summarize(report), before);
	EXPECT_TRUE(report.Named("scanwright-").empty()) << report.text;
}

}  // namespace
