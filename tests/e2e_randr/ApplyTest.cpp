// Apply in the real program on a screen that really switches, under Openbox with its four
// desktops: the 640 x 480 preset tried on every workspace comes back to the start mode when the
// question is left alone, stays when kept, and the guard brings the start mode back when the
// program is killed while the question waits. Checked from outside: xrandr, the root window's
// desktop, the program's child processes and the files it leaves.
#include "ApplyOnXorg.h"

#include <ProgramTest.h>

#include <DummyXorg.h>
#include <WindowManager.h>
#include <XrandrReport.h>

#include <OS.h>
#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/LoginMode.h>
#include <x11/RandRDriver.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

// Left alone, the question reverts every workspace: the trial held the mode from before, so
// the start mode is what the screen shows again, and nothing is kept for login.
TEST_F(ApplyOnXorg, AllWorkspacesLeftAloneComeBackToTheStartMode)
{
	Window question = ApplyPreset(kAllWorkspaces);
	ASSERT_NE(question, None);
	ExpectTrialOnScreen();

	EXPECT_TRUE(client->WaitUntilGone(question)) << "the countdown did not answer";
	ASSERT_TRUE(Settle());
	XrandrReport report = read_xrandr();
	EXPECT_EQ(summarize(report), StartScreen()) << report.text;
	EXPECT_TRUE(report.Named("scanwright-").empty());
	EXPECT_EQ(CurrentDesktop(), kStartDesktop);
	EXPECT_EQ(children_of(program->Pid()), std::vector<std::string>{}) << "the trial is over";
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().AutostartPath()));
}

// Kept, the preset stays on every workspace: the guard is gone, so nothing puts the old mode
// back later, and without "Keep across reboots" nothing is kept for login.
TEST_F(ApplyOnXorg, AllWorkspacesKeptStayInThePreset)
{
	Window question = ApplyPreset(kAllWorkspaces);
	ASSERT_NE(question, None);
	ExpectTrialOnScreen();
	// The window manager gives the question the keyboard; Return presses its default button.
	ASSERT_TRUE(eventually([&] { return client->Focus() == question; },
		kit::testing::kXWaitTimeoutMs * 1000LL)) << "the question never had the keyboard";
	ASSERT_TRUE(Settle(question));
	input->Key("Return");
	EXPECT_TRUE(client->WaitUntilGone(question));
	ASSERT_TRUE(Settle());
	XrandrReport report = read_xrandr();
	EXPECT_EQ(report.Current().horizontal, k640x480Horizontal) << report.text;
	EXPECT_EQ(report.Current().vertical, k640x480Vertical) << report.text;
	EXPECT_EQ(report.width, 640u);
	EXPECT_EQ(report.height, 480u);
	EXPECT_EQ(CurrentDesktop(), kStartDesktop);
	EXPECT_EQ(children_of(program->Pid()), std::vector<std::string>{}) << "the trial is over";
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
}

// Killed while the question waits, the program cannot answer it: its guard puts the start mode
// back at once, and the mode it tried leaves the server, on either workspace choice.
class KilledDuringTheQuestion : public ApplyOnXorg, public ::testing::WithParamInterface<int> {
};

TEST_P(KilledDuringTheQuestion, TheGuardBringsTheStartModeBack)
{
	Window question = ApplyPreset(GetParam());
	ASSERT_NE(question, None);
	ExpectTrialOnScreen();

	kill(program->Pid(), SIGKILL);
	EXPECT_EQ(program->Wait(kit::testing::kXWaitTimeoutMs), -SIGKILL);
	EXPECT_TRUE(eventually([] { return summarize(read_xrandr()) == StartScreen(); },
		kGuardRestoreTimeout)) << read_xrandr().text;
	EXPECT_TRUE(read_xrandr().Named("scanwright-").empty());
	EXPECT_EQ(CurrentDesktop(), kStartDesktop);
	// The guard writes to the program's standard error, which it was given.
	EXPECT_TRUE(eventually([&] {
		return program->StandardError().find("scanwright-screen-guard: the program ended during "
			"the trial of a new mode; the previous mode is back ("
			+ std::to_string(StartMode().timing.h_display) + "x"
			+ std::to_string(StartMode().timing.v_display) + ")\n") != std::string::npos;
	}, kGuardRestoreTimeout)) << program->StandardError();
	// The trial never ended, so the mode it tried is not the next login's mode either.
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
}

INSTANTIATE_TEST_SUITE_P(Workspaces, KilledDuringTheQuestion,
	::testing::Values(kCurrentWorkspace, kAllWorkspaces),
	[](const ::testing::TestParamInfo<int>& info) {
		return info.param == kAllWorkspaces ? "AllWorkspaces" : "CurrentWorkspace";
	});
