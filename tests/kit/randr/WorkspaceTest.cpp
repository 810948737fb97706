// Workspaces on the X server: the window manager's desktops (a real one, Openbox, with its four
// desktops), a single workspace once it has died and left its properties on the root window, and
// a switch of every workspace taken back, as Apply and Revert on all workspaces do it.
#include "ChildProcess.h"
#include "RandRTestSupport.h"

#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/LoginMode.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr bigtime_t kWindowManagerStartTimeout = 20'000'000;

// What another client reads from the root window: "_NET_CURRENT_DESKTOP(CARDINAL) = 2".
std::string root_property(const char* name)
{
	std::string command = std::string("xprop -root ") + name + " 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	std::string text;
	char buffer[256];
	while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
		text += buffer;
	if (pipe != nullptr)
		pclose(pipe);
	return text;
}

class WorkspacesWithAWindowManager : public RandRTest {
protected:
	void SetUp() override
	{
		RandRTest::SetUp();
		std::string directory = getenv("XDG_RUNTIME_DIR");
		std::string ready = directory + "/openbox.ready";
		std::filesystem::remove(ready);
		// Openbox runs its start-up command once it handles requests; the desktop properties an
		// earlier one left on the root window say nothing about that.
		fWindowManager = spawn_child({"openbox", "--sm-disable", "--startup", "touch " + ready},
			directory + "/openbox.output");
		bool started = fWindowManager > 0
			&& wait_until([&] { return std::filesystem::exists(ready); },
				kWindowManagerStartTimeout);
		ASSERT_TRUE(started) << "openbox did not start (tools/install-deps installs it)";
	}

	void TearDown() override
	{
		stop_child(fWindowManager, SIGTERM);
		std::filesystem::remove(fLogin.ModePath());
		std::filesystem::remove(fLogin.AutostartPath());
		RandRTest::TearDown();
	}

	kit::LoginMode fLogin;

	pid_t fWindowManager = -1;
};

TEST_F(WorkspacesWithAWindowManager, AreItsDesktops)
{
	EXPECT_EQ(count_workspaces(), 4);

	for (int32 desktop : {2, 3, 0}) {
		EXPECT_EQ(kit::screen_driver().ActivateWorkspace(desktop), B_OK);
		EXPECT_EQ(current_workspace(), desktop);
		EXPECT_EQ(root_property("_NET_CURRENT_DESKTOP"),
			"_NET_CURRENT_DESKTOP(CARDINAL) = " + std::to_string(desktop) + "\n");
	}
	for (int32 missing : {4, -1})
		EXPECT_EQ(kit::screen_driver().ActivateWorkspace(missing), B_BAD_INDEX) << missing;
	EXPECT_EQ(current_workspace(), 0);
}

TEST_F(WorkspacesWithAWindowManager, AreOneOnceItHasDied)
{
	activate_workspace(1);
	ASSERT_EQ(current_workspace(), 1);
	stop_child(fWindowManager, SIGKILL);
	fWindowManager = -1;

	// Its desktops are still named on the root window, by a window manager that is gone.
	EXPECT_EQ(root_property("_NET_NUMBER_OF_DESKTOPS"), "_NET_NUMBER_OF_DESKTOPS(CARDINAL) = 4\n");
	EXPECT_EQ(count_workspaces(), 1);
	EXPECT_EQ(current_workspace(), 0);
	EXPECT_EQ(kit::screen_driver().ActivateWorkspace(0), B_OK);
	EXPECT_EQ(kit::screen_driver().ActivateWorkspace(1), B_BAD_INDEX);
}

// The X screen has one mode for all desktops, and every desktop says so: once the trial has
// switched the first, the others show the new mode too. The trial holds the mode from before,
// so taking the switch of every workspace back ends with the start mode on screen and, although
// each switch asked for its mode to be kept, nothing kept for login; kept, it is the login mode.
class EveryWorkspaceSwitched : public WorkspacesWithAWindowManager,
							   public ::testing::WithParamInterface<bool> {};

TEST_P(EveryWorkspaceSwitched, EndsAtTheStartModeOrKeepsTheNewOneForLogin)
{
	const bool keep = GetParam();
	const int32 count = count_workspaces();
	ASSERT_EQ(count, 4);
	display_mode mode = preset_640x480();
	{
		BScreenTrial trial;
		for (int32 desktop = 0; desktop < count; desktop++) {
			ASSERT_EQ(kit::screen_driver().ActivateWorkspace(desktop), B_OK);
			display_mode shown;
			ASSERT_EQ(BScreen().GetMode(&shown), B_OK);
			EXPECT_EQ(shown.timing, desktop == 0 ? StartMode().timing : mode.timing)
				<< "desktop " << desktop;
			ASSERT_EQ(trial.SetMode(&mode, true), B_OK);
		}
		ASSERT_EQ(kit::screen_driver().ActivateWorkspace(0), B_OK);
		if (keep)
			trial.Keep();
		else
			trial.Revert();
	}
	EXPECT_EQ(CurrentMode().timing, keep ? mode.timing : StartMode().timing);
	EXPECT_EQ(std::filesystem::exists(fLogin.ModePath()), keep);
	EXPECT_EQ(std::filesystem::exists(fLogin.AutostartPath()), keep);
}

INSTANTIATE_TEST_SUITE_P(Answers, EveryWorkspaceSwitched, ::testing::Bool(),
	[](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Keep" : "Revert"; });

}  // namespace
