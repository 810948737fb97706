// scanwright-screen try: the guarded trial of Apply from a terminal. It keeps the mode only on a
// "y" at the terminal (or --yes without one), and otherwise puts the old mode back.
#include "RandRTestSupport.h"

#include <ProgramProcess.h>

#include <Screen.h>
#include <x11/LoginMode.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* k640x480Horizontal = "width 640 start 656 end 720 total 840";
constexpr int kAnswerTimeoutMs = 20'000;

std::vector<std::string> try_640x480(std::vector<std::string> more = {})
{
	std::vector<std::string> arguments = {"try", "31.500", "640", "656", "720", "840", "480",
		"481", "484", "500", "+hsync", "+vsync"};
	arguments.insert(arguments.end(), more.begin(), more.end());
	return arguments;
}

kit::testing::CommandResult run_screen_command(const std::vector<std::string>& arguments)
{
	return kit::testing::RunCommand(built_command("scanwright-screen"), arguments, {});
}

// The command on a terminal of its own: what it printed there until `prompt`, once it has.
class OnATerminal {
public:
	explicit OnATerminal(const std::vector<std::string>& arguments)
	{
		std::string command = built_command("scanwright-screen");
		std::vector<char*> argv = {command.data()};
		std::vector<std::string> copies = arguments;
		for (std::string& argument : copies)
			argv.push_back(argument.data());
		argv.push_back(nullptr);
		fPid = forkpty(&fTerminal, nullptr, nullptr, nullptr);
		if (fPid == 0) {
			execv(argv[0], argv.data());
			_exit(127);
		}
	}
	~OnATerminal()
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
		if (fTerminal >= 0)
			close(fTerminal);
	}

	// Reads until `text` has been printed; false on timeout or the end of the output.
	bool WaitFor(const std::string& text)
	{
		while (fOutput.find(text) == std::string::npos) {
			pollfd readable{fTerminal, POLLIN, 0};
			if (poll(&readable, 1, kAnswerTimeoutMs) != 1)
				return false;
			char buffer[256];
			ssize_t got = read(fTerminal, buffer, sizeof buffer);
			if (got <= 0)
				return false;
			fOutput.append(buffer, static_cast<size_t>(got));
		}
		return true;
	}
	void Type(const std::string& text)
	{
		EXPECT_EQ(write(fTerminal, text.data(), text.size()), static_cast<ssize_t>(text.size()));
	}
	// Reads what is left, and the exit status once the command ends.
	int Wait()
	{
		for (;;) {
			pollfd readable{fTerminal, POLLIN, 0};
			if (poll(&readable, 1, kAnswerTimeoutMs) != 1)
				break;
			char buffer[256];
			ssize_t got = read(fTerminal, buffer, sizeof buffer);
			if (got <= 0)
				break;
			fOutput.append(buffer, static_cast<size_t>(got));
		}
		return Reap();
	}
	// Closes the terminal, as closing its window does; the exit status.
	int HangUp()
	{
		close(fTerminal);
		fTerminal = -1;
		return Reap();
	}
	const std::string& Output() const { return fOutput; }

private:
	int Reap()
	{
		int status = 0;
		waitpid(fPid, &status, 0);
		fPid = -1;
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	pid_t fPid = -1;
	int fTerminal = -1;
	std::string fOutput;
};

TEST_F(RandRTest, TryWithoutATerminalNeedsYes)
{
	ScreenSummary before = summarize(read_xrandr());
	kit::testing::CommandResult refused = run_screen_command(try_640x480());
	EXPECT_EQ(refused.status, 1);
	EXPECT_NE(refused.error.find("--yes"), std::string::npos) << refused.error;
	EXPECT_EQ(summarize(read_xrandr()), before);

	kit::testing::CommandResult kept = run_screen_command(try_640x480({"--yes",
		"--keep-for-login"}));
	EXPECT_EQ(kept.status, 0) << kept.error;
	EXPECT_EQ(read_xrandr().Current().horizontal, k640x480Horizontal);
	display_timing login;
	ASSERT_EQ(kit::LoginMode().Load(&login), B_OK);
	EXPECT_EQ(login, preset_640x480().timing);
	std::filesystem::remove(kit::LoginMode().ModePath());
	std::filesystem::remove(kit::LoginMode().AutostartPath());
}

TEST_F(RandRTest, TryRefusesWhatTheScreenCannotShow)
{
	ScreenSummary before = summarize(read_xrandr());
	kit::testing::CommandResult wide = run_screen_command({"try", "900", "40000", "40016",
		"40096", "40200", "480", "481", "484", "500", "--yes"});
	EXPECT_EQ(wide.status, 1);
	EXPECT_NE(wide.error.find("this mode cannot be shown: "), std::string::npos) << wide.error;
	kit::testing::CommandResult nonsense = run_screen_command({"try", "a", "mode", "--yes"});
	EXPECT_EQ(nonsense.status, 2);
	EXPECT_EQ(summarize(read_xrandr()), before);
}

// "y" keeps; "n", a wrong word, or no answer before the countdown ends put the old mode back.
TEST_F(RandRTest, TryAsksAtTheTerminal)
{
	struct {
		const char* typed;
		bool kept;
	} cases[] = {{"y\n", true}, {"n\n", false}, {"yes please\n", false}, {nullptr, false}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.typed != nullptr ? c.typed : "(nothing)");
		OnATerminal command(try_640x480({"--seconds", "2"}));
		ASSERT_TRUE(command.WaitFor("Keep this mode? [y/N] (reverting in 2 s)"))
			<< command.Output();
		EXPECT_EQ(read_xrandr().Current().horizontal, k640x480Horizontal);
		if (c.typed != nullptr)
			command.Type(c.typed);
		EXPECT_EQ(command.Wait(), 0) << command.Output();
		XrandrReport report = read_xrandr();
		EXPECT_EQ(report.Current().horizontal == k640x480Horizontal, c.kept) << report.text;
		if (c.kept) {
			BScreen screen(B_MAIN_SCREEN_ID);
			display_mode start = StartMode();
			ASSERT_EQ(screen.SetMode(&start), B_OK);
		}
	}
}

// The terminal closing ends the question as Revert does.
TEST_F(RandRTest, TryRevertsWhenItsTerminalCloses)
{
	OnATerminal command(try_640x480());
	ASSERT_TRUE(command.WaitFor("Keep this mode?")) << command.Output();
	EXPECT_EQ(read_xrandr().Current().horizontal, k640x480Horizontal);
	EXPECT_EQ(command.HangUp(), 0);
	XrandrReport report = read_xrandr();
	EXPECT_EQ(report.width, StartMode().virtual_width) << report.text;
	EXPECT_NE(report.Current().horizontal, k640x480Horizontal) << report.text;
	EXPECT_TRUE(report.Named("scanwright-").empty()) << report.text;
}

}  // namespace
