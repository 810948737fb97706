// scanwright-screen try on the real X screen: the mode set through the randr driver in a guarded
// trial, the question answered on a pseudo-terminal, and the guard putting the previous mode
// back when the command is killed outright.
#include "RandRTestSupport.h"

#include <ProgramProcess.h>
#include <TerminalProcess.h>

#include <Screen.h>
#include <x11/LoginMode.h>
#include <x11/ModeLine.h>

#include <csignal>
#include <filesystem>

#include <sys/wait.h>

namespace {

constexpr bigtime_t kAnswerTimeout = 10'000'000;
constexpr bigtime_t kRestoreTimeout = 20'000'000;
constexpr const char* kQuestion = "Keep this mode? [y/N] (reverting in 6 s)";

std::string mode_line()
{
	return kit::format_mode_line(preset_640x480().timing);
}

std::unique_ptr<TerminalProcess> try_on_terminal(const std::vector<std::string>& more = {})
{
	std::vector<std::string> arguments = {"try", mode_line()};
	arguments.insert(arguments.end(), more.begin(), more.end());
	return std::make_unique<TerminalProcess>(built_command("scanwright-screen"), arguments);
}

class ScreenCommand : public RandRTest {
protected:
	void TearDown() override
	{
		kit::LoginMode login;
		std::filesystem::remove(login.ModePath());
		std::filesystem::remove(login.AutostartPath());
		RandRTest::TearDown();
	}
};

// "y" keeps the mode, with --keep-for-login also for the next login; "n" puts the old one back.
TEST_F(ScreenCommand, TheAnswerDecides)
{
	auto terminal = try_on_terminal({"--keep-for-login"});
	ASSERT_TRUE(terminal->WaitFor(kQuestion, kAnswerTimeout)) << terminal->Output();
	EXPECT_EQ(CurrentMode().timing, preset_640x480().timing);
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
	terminal->Type("y\n");
	int status = terminal->Wait(kAnswerTimeout);
	ASSERT_TRUE(WIFEXITED(status)) << terminal->Output();
	EXPECT_EQ(WEXITSTATUS(status), 0) << terminal->Output();
	EXPECT_EQ(CurrentMode().timing, preset_640x480().timing);
	display_timing kept;
	EXPECT_EQ(kit::LoginMode().Load(&kept), B_OK);
	EXPECT_EQ(kept, preset_640x480().timing);
	EXPECT_TRUE(read_xrandr().Named("scanwright-").size() <= 1u);

	kit::testing::CommandResult forget =
		kit::testing::RunCommand(built_command("scanwright-screen"), {"forget-login-mode"}, {});
	EXPECT_EQ(forget.status, 0) << forget.error;
	EXPECT_EQ(forget.output,
		"removed " + kit::LoginMode().ModePath() + "\nremoved " + kit::LoginMode().AutostartPath()
			+ "\n");
	EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));

	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode start = StartMode();
	ASSERT_EQ(screen.SetMode(&start), B_OK);
	terminal = try_on_terminal();
	ASSERT_TRUE(terminal->WaitFor(kQuestion, kAnswerTimeout)) << terminal->Output();
	EXPECT_EQ(CurrentMode().timing, preset_640x480().timing);
	terminal->Type("n\n");
	status = terminal->Wait(kAnswerTimeout);
	ASSERT_TRUE(WIFEXITED(status)) << terminal->Output();
	EXPECT_EQ(WEXITSTATUS(status), 1);
	EXPECT_EQ(CurrentMode().timing, StartMode().timing);
}

// Killed outright while it asks, or its terminal closed, the command leaves the previous mode
// to the trial's guard (or puts it back itself), and nothing of the trial is kept.
TEST_F(ScreenCommand, KilledOrHungUpDuringTheQuestion)
{
	for (bool hangup : {false, true}) {
		SCOPED_TRACE(hangup ? "terminal closed" : "SIGKILL");
		auto terminal = try_on_terminal();
		ASSERT_TRUE(terminal->WaitFor(kQuestion, kAnswerTimeout)) << terminal->Output();
		ASSERT_EQ(CurrentMode().timing, preset_640x480().timing);
		if (hangup)
			terminal->Hangup();
		else
			kill(terminal->Pid(), SIGKILL);
		int status = terminal->Wait(kAnswerTimeout);
		EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
		EXPECT_TRUE(wait_until([] { return CurrentMode().timing == StartMode().timing; },
			kRestoreTimeout));
		EXPECT_TRUE(wait_until(
			[] {
				return !read_xrandr().text.empty() && read_xrandr().Named("scanwright-").empty();
			},
			kRestoreTimeout))
			<< read_xrandr().text;
	}
}

// Without a terminal only --yes tries, and keeps; a mode the server cannot take is refused with
// its reason, the screen unchanged; an output that does not exist is named.
TEST_F(ScreenCommand, WithoutATerminalAndRefused)
{
	struct {
		std::vector<std::string> arguments;
		int status;
		const char* said;
	} cases[] = {
		{{"try", mode_line()}, 2, "no terminal"},
		{{"try", "--yes", "--output", "VGA-9", mode_line()}, 1, "VGA-9"},
		{{"try", "--yes", "900 40000 40016 40112 40200 768 769 772 800"}, 1, "the screen refused"},
		{{"try", "--yes", mode_line()}, 0, ""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.arguments.back());
		std::vector<std::string> arguments = {"--wait", built_command("scanwright-screen")};
		arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
		kit::testing::CommandResult run = kit::testing::RunCommand("setsid", arguments, {});
		EXPECT_EQ(run.status, c.status) << run.error;
		EXPECT_NE(run.error.find(c.said), std::string::npos) << run.error;
		EXPECT_EQ(CurrentMode().timing,
			c.status == 0 ? preset_640x480().timing : StartMode().timing);
	}
}

}  // namespace
