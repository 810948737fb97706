// The world of the end-to-end tests on a screen that really switches: the real program under
// Openbox with its four desktops on the dummy Xorg server, its screen driver the randr one, started
// on a desktop in the middle, and every test ending at the server's start mode with nothing kept
// for login.
#pragma once

#include <ProgramTest.h>

#include <DummyXorg.h>
#include <WindowManager.h>
#include <XrandrReport.h>

#include <OS.h>
#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/LoginMode.h>
#include <x11/RandRDriver.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

constexpr int kPreset640x480 = 2;
// Steps from the first item of the workspace pop-up.
constexpr int kCurrentWorkspace = 0;
constexpr int kAllWorkspaces = 1;
// Not the first desktop, nor the last: an Apply that ends on a desktop it passed through, or on
// the first, shows.
constexpr int32 kStartDesktop = 2;
// The 640 x 480 preset as xrandr shows its timings.
constexpr const char* k640x480Horizontal = "width 640 start 656 end 720 total 840";
constexpr const char* k640x480Vertical = "height 480 start 481 end 484 total 500";
// How long the guard may take to put the start mode back once the program is gone: far less
// than the trial's own limit, after which the guard would restore it anyway.
constexpr bigtime_t kGuardRestoreTimeout = 10'000'000;
static_assert(kGuardRestoreTimeout < kit::RandRDriver::kTrialLimit / 2);

// Polls `condition` until it holds or `timeout` microseconds have passed.
bool eventually(const std::function<bool()>& condition, bigtime_t timeout);
// The command names of the processes whose parent is `pid` (the kernel cuts a name to 15
// characters: the guard is "scanwright-scre").
std::vector<std::string> children_of(pid_t pid);

class ApplyOnXorg : public ProgramTest {
protected:
	void SetUp() override
	{
		displayName = DummyXorg::Display();
		manager = std::make_unique<kit::testing::WindowManager>(displayName);
		ASSERT_TRUE(manager->Running()) << manager->Error();
		programEnvironment["SCANWRIGHT_SCREEN"] = "randr";
		ProgramTest::SetUp();
		StartScreen();
		ASSERT_EQ(kit::screen_driver().CountWorkspaces(), 4);
		ASSERT_EQ(kit::screen_driver().ActivateWorkspace(kStartDesktop), B_OK);
	}

	void TearDown() override
	{
		ProgramTest::TearDown();
		// Whatever a test left on screen, the next one starts from the start mode.
		{
			BScreen screen(B_MAIN_SCREEN_ID);
			display_mode shown;
			if (screen.GetMode(&shown) == B_OK && !(shown.timing == StartMode().timing)) {
				display_mode mode = StartMode();
				EXPECT_EQ(screen.SetMode(&mode, false), B_OK);
			}
		}
		EXPECT_EQ(summarize(read_xrandr()), StartScreen());
		kit::LoginMode login;
		std::filesystem::remove(login.ModePath());
		std::filesystem::remove(login.AutostartPath());
		manager.reset();
	}

	// The server's mode when the tests began (the configuration's 1024x768), and the screen
	// with it as xrandr shows it.
	static const display_mode& StartMode()
	{
		static const display_mode mode = [] {
			BScreen screen(B_MAIN_SCREEN_ID);
			display_mode shown;
			EXPECT_EQ(screen.GetMode(&shown), B_OK);
			return shown;
		}();
		return mode;
	}
	static const ScreenSummary& StartScreen()
	{
		StartMode();
		static const ScreenSummary screen = summarize(read_xrandr());
		return screen;
	}

	// Starts the program on the start desktop, chooses the 640 x 480 preset and the workspace
	// item `workspaceSteps` down, presses Apply and waits for the question; the question.
	Window ApplyPreset(int workspaceSteps)
	{
		if (!StartProgram())
			return None;
		EXPECT_EQ(client->Frame(mainWindow), model->Window()->Frame())
			<< "the window is not where the clicks go";
		ChooseVideoMode(kPreset640x480);
		ChooseMenuItem(model->Window()->workspace_field, workspaceSteps);
		return Apply();
	}

	// What the screen shows while the question waits: the preset on the whole screen, one
	// guard watching the trial, and the desktop the program started on.
	void ExpectTrialOnScreen()
	{
		XrandrReport report = read_xrandr();
		XrandrMode current = report.Current();
		EXPECT_EQ(current.horizontal, k640x480Horizontal) << report.text;
		EXPECT_EQ(current.vertical, k640x480Vertical) << report.text;
		EXPECT_EQ(report.width, 640u);
		EXPECT_EQ(report.height, 480u);
		EXPECT_EQ(children_of(program->Pid()), std::vector<std::string>{"scanwright-scre"});
		EXPECT_EQ(CurrentDesktop(), kStartDesktop);
	}

	// The desktop as another client reads it from the root window.
	long CurrentDesktop() const
	{
		std::vector<long> current = client->Property32(client->Root(), "_NET_CURRENT_DESKTOP");
		return current.size() == 1 ? current[0] : -1;
	}

	std::unique_ptr<kit::testing::WindowManager> manager;
};
