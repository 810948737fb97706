// scanwright-screen's commands that take a mode: try (with its question on a terminal), add,
// cvt and gtf, run as a person runs them, on the test's virtual screen.
#include <ProgramProcess.h>
#include <ScratchEnvironment.h>
#include <TerminalProcess.h>

#include "catalogue/ModeList.h"
#include "catalogue/ModeListFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Two workspaces at 800x600, workspace 0 active.
void two_workspaces()
{
	VirtualScreenSetup setup;
	setup.workspaces = 2;
	ScratchEnvironment::SetVirtualScreen(setup);
}

constexpr bigtime_t kAnswerTimeout = 10'000'000;
constexpr const char* kQuestion = "Keep this mode? [y/N] (reverting in ";
// The 640 x 480 preset as xrandr --newmode takes it.
const std::vector<std::string> kModeLine = {"\"640x480\"", "31.5", "640", "656", "720", "840",
	"480", "481", "484", "500", "+HSync", "+VSync"};
const display_timing kTiming = {
	31500, 640, 656, 720, 840, 480, 481, 484, 500, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};

std::string tool_path()
{
	const char* directory = getenv("SCANWRIGHT_BIN_DIR");
	return std::string(directory != nullptr ? directory : SW_BINARY_DIR) + "/scanwright-screen";
}

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& more)
{
	first.insert(first.end(), more.begin(), more.end());
	return first;
}

// Run in a session of its own, so that it has no controlling terminal, as from a script or a
// service, whatever terminal the tests run on.
kit::testing::CommandResult run_tool(const std::vector<std::string>& arguments)
{
	return kit::testing::RunCommand("setsid", with({"--wait", tool_path()}, arguments), {});
}

std::unique_ptr<TerminalProcess> run_on_terminal(const std::vector<std::string>& arguments)
{
	return std::make_unique<TerminalProcess>(tool_path(), arguments);
}

display_timing shown_timing()
{
	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	return screen.workspaces[size_t(screen.active)].current.timing;
}

class TryCommand : public ::testing::Test {
protected:
	void SetUp() override { two_workspaces(); }
	static display_timing Before() { return scratch_mode_800x600().timing; }
};

// The question counts down on the terminal; "y" keeps the mode, any other answer and no answer
// put the previous one back.
TEST_F(TryCommand, TheAnswerOnTheTerminalDecides)
{
	struct {
		const char* typed;
		bool kept;
	} cases[] = {{"y\n", true}, {"Yes\n", true}, {"n\n", false}, {"\n", false}, {"yy\n", false}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.typed);
		two_workspaces();
		auto terminal = run_on_terminal(with({"try"}, kModeLine));
		ASSERT_TRUE(terminal->WaitFor(std::string(kQuestion) + "6 s)", kAnswerTimeout))
			<< terminal->Output();
		EXPECT_EQ(shown_timing(), kTiming);
		terminal->Type(c.typed);
		int status = terminal->Wait(kAnswerTimeout);
		ASSERT_TRUE(WIFEXITED(status)) << terminal->Output();
		EXPECT_EQ(WEXITSTATUS(status), c.kept ? 0 : 1) << terminal->Output();
		EXPECT_EQ(shown_timing(), c.kept ? kTiming : Before());
		EXPECT_NE(terminal->Output().find(c.kept ? "\nkept\r\n"
												 : "not kept: the previous mode is back"),
			std::string::npos)
			<< terminal->Output();
	}
}

TEST_F(TryCommand, NoAnswerInTimeReverts)
{
	auto terminal = run_on_terminal(with({"try", "--seconds", "2"}, kModeLine));
	ASSERT_TRUE(terminal->WaitFor(std::string(kQuestion) + "2 s)", kAnswerTimeout));
	ASSERT_TRUE(terminal->WaitFor(std::string(kQuestion) + "1 s)", kAnswerTimeout))
		<< terminal->Output();
	int status = terminal->Wait(kAnswerTimeout);
	ASSERT_TRUE(WIFEXITED(status)) << terminal->Output();
	EXPECT_EQ(WEXITSTATUS(status), 1);
	EXPECT_NE(terminal->Output().find("no answer in time"), std::string::npos)
		<< terminal->Output();
	EXPECT_EQ(shown_timing(), Before());
}

// Ended during the question, by a signal or its terminal closing, the command puts the previous
// mode back before it goes, and goes by that signal. A closed terminal ends it by SIGHUP or by
// the end of its input, whichever it sees first; it never keeps the mode.
TEST_F(TryCommand, AnEndingSignalOrAClosedTerminalReverts)
{
	for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
		SCOPED_TRACE(strsignal(signal));
		two_workspaces();
		auto terminal = run_on_terminal(with({"try"}, kModeLine));
		ASSERT_TRUE(terminal->WaitFor(kQuestion, kAnswerTimeout)) << terminal->Output();
		ASSERT_EQ(shown_timing(), kTiming);
		if (signal == SIGHUP)
			terminal->Hangup();
		else
			kill(terminal->Pid(), signal);
		int status = terminal->Wait(kAnswerTimeout);
		if (signal == SIGHUP && WIFEXITED(status)) {
			EXPECT_EQ(WEXITSTATUS(status), 1);
		} else {
			ASSERT_TRUE(WIFSIGNALED(status)) << status;
			EXPECT_EQ(WTERMSIG(status), signal);
		}
		EXPECT_EQ(shown_timing(), Before());
	}
}

// Without a terminal only --yes tries the mode, and keeps it; --keep-for-login also makes it the
// boot-time mode.
TEST_F(TryCommand, WithoutATerminal)
{
	kit::testing::CommandResult run = run_tool(with({"try"}, kModeLine));
	EXPECT_EQ(run.status, 2);
	EXPECT_NE(run.error.find("no terminal"), std::string::npos) << run.error;
	EXPECT_EQ(shown_timing(), Before());

	run = run_tool(with({"try", "--yes", "--keep-for-login"}, kModeLine));
	EXPECT_EQ(run.status, 0) << run.error;
	EXPECT_EQ(run.output,
		"showing \"640x480\" 31.500 640 656 720 840 480 481 484 500 +HSync "
		"+VSync (37.50 kHz, 75.00 Hz)\nkept\n");
	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(screen.workspaces[0].current.timing, kTiming);
	EXPECT_TRUE(screen.workspaces[0].bootSet);
	EXPECT_EQ(screen.workspaces[0].boot.timing, kTiming);
	EXPECT_EQ(screen.workspaces[1].current.timing, Before());
}

// The forms "Paste Mode Line" takes: xorg.conf's Modeline and cvt's output with its comment.
TEST_F(TryCommand, TakesTheFormsOfAPastedModeLine)
{
	for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
			 {"Modeline", "\"x\"", "31.50", "640", "656", "720", "840", "480", "481", "484", "500"},
			 {"# 640x480 75 Hz (CVT)\nModeline \"640x480_75.00\"  31.50  640 656 720 840  480 481 "
			  "484 500 +hsync +vsync"}}) {
		SCOPED_TRACE(line[0]);
		two_workspaces();
		kit::testing::CommandResult run = run_tool(with({"try", "--yes"}, line));
		EXPECT_EQ(run.status, 0) << run.error;
		EXPECT_EQ(shown_timing(), kTiming);
	}
}

TEST_F(TryCommand, RefusalsAndUsageErrors)
{
	struct {
		std::vector<std::string> arguments;
		int status;
		const char* said;
	} cases[] = {
		// A sync that starts inside the visible part: the screen refuses it.
		{{"try", "--yes", "31.5", "640", "600", "720", "840", "480", "481", "484", "500"}, 1,
			"the screen refused"},
		{{"try", "--yes", "31.5", "640", "656"}, 2, "cannot be tried"},
		{{"try", "--yes"}, 2, "takes a mode line"},
		{with({"try", "--yes", "--seconds", "0"}, kModeLine), 2, "--seconds"},
		{with({"try", "--yes", "--seconds", "21"}, kModeLine), 2, "--seconds"},
		{with(with({"try", "--yes"}, kModeLine), {"--seconds"}), 2, "--seconds needs a value"},
		{with({"try", "--yes", "--output", "DUMMY1"}, kModeLine), 2, "real X screen"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.arguments.back());
		kit::testing::CommandResult run = run_tool(c.arguments);
		EXPECT_EQ(run.status, c.status);
		EXPECT_NE(run.error.find(c.said), std::string::npos) << run.error;
		EXPECT_EQ(shown_timing(), Before());
	}
}

// cvt and gtf print what the X11 tools of those names print, number for number.
TEST(StandardTimingCommands, PrintWhatTheToolsPrint)
{
	struct {
		std::vector<std::string> arguments;
		std::string tool;
	} cases[] = {
		{{"cvt", "1920", "1080"}, "cvt 1920 1080"},
		{{"cvt", "640", "480", "75"}, "cvt 640 480 75"},
		{{"cvt", "1366", "768", "59.9"}, "cvt 1366 768 59.9"},
		{{"cvt", "1360", "768"}, "cvt 1360 768"},
		{{"cvt", "333", "222", "61.7"}, "cvt 333 222 61.7"},
		{{"cvt", "320", "200", "50"}, "cvt 320 200 50"},
		{{"cvt", "7680", "4320", "30"}, "cvt 7680 4320 30"},
		{{"cvt", "1280", "800", "--reduced"}, "cvt -r 1280 800"},
		{{"cvt", "2560", "1440", "120", "--reduced"}, "cvt -r 2560 1440 120"},
		{{"gtf", "1920", "1080", "60"}, "gtf 1920 1080 60"},
		{{"gtf", "640", "480", "85"}, "gtf 640 480 85"},
		{{"gtf", "1366", "768", "72.5"}, "gtf 1366 768 72.5"},
		{{"gtf", "1600", "1200", "100"}, "gtf 1600 1200 100"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.tool);
		const std::string program = c.tool.substr(0, 3);
		kit::testing::CommandResult tool = kit::testing::RunCommand("sh",
			{"-c", "command -v " + program + " >/dev/null || exit 99; " + c.tool}, {});
		if (tool.status == 99) {
			GTEST_LOG_(INFO) << program << " is not installed; not compared";
			continue;
		}
		std::string expected;
		std::istringstream lines(tool.output);
		for (std::string line; std::getline(lines, line);) {
			if (line.find("Modeline") != std::string::npos)
				expected = line + "\n";
		}
		kit::testing::CommandResult run = run_tool(c.arguments);
		EXPECT_EQ(run.status, 0) << run.error;
		EXPECT_EQ(run.output, expected);
	}
}

TEST(StandardTimingCommands, BadArguments)
{
	for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{"cvt"},
			 {"cvt", "1920"}, {"cvt", "1920", "1080", "60", "70"}, {"cvt", "wide", "1080"},
			 {"cvt", "1920", "1080", "fast"}, {"cvt", "0", "1080"}, {"cvt", "1920", "1080", "-60"},
			 {"cvt", "1920", "1080", "75", "--reduced"}, {"gtf", "1920", "1080"},
			 {"gtf", "1920", "1080", "nan"}, {"gtf", "1920x", "1080", "60"}}) {
		SCOPED_TRACE(testing::PrintToString(arguments));
		kit::testing::CommandResult run = run_tool(arguments);
		EXPECT_EQ(run.status, 2);
		EXPECT_EQ(run.output, "");
		EXPECT_NE(run.error.find("scanwright-screen: "), std::string::npos) << run.error;
	}
}

class AddCommand : public ::testing::Test {
protected:
	void SetUp() override
	{
		fPath = std::string(getenv("XDG_CONFIG_HOME")) + "/Scanwright_settings";
		std::filesystem::remove(fPath);
		std::filesystem::remove(fPath + "~");
	}

	std::string Content() const
	{
		std::ifstream file(fPath);
		std::ostringstream text;
		text << file.rdbuf();
		return text.str();
	}

	std::string fPath;
};

// Each mode goes at the end with one tab between its groups, the lines before it rewritten with
// two, a line that holds no mode kept in its place; the window reads back what was added.
TEST_F(AddCommand, AppendsAsSaveDoes)
{
	kit::testing::CommandResult run = run_tool(with({"add"}, kModeLine));
	EXPECT_EQ(run.status, 0) << run.error;
	EXPECT_EQ(run.output, "added 640x480x75Hz to " + fPath + "\n");
	EXPECT_EQ(Content(), "640x480x75Hz\t31.500\t640 120 16 840\t480 16 1 500\n");

	std::ofstream(fPath, std::ios::app) << "# my CRT\n";
	run = run_tool({"add",
		"Modeline \"1080i\" 74.25 1920 2008 2052 2200 1080 1084 1094 1125 "
		"interlace -hsync -vsync"});
	EXPECT_EQ(run.status, 0) << run.error;
	EXPECT_NE(run.error.find("kept as they are: line 2"), std::string::npos) << run.error;
	const std::string content = Content();
	EXPECT_EQ(content,
		"640x480x75Hz\t31.500\t640 120 16 840\t\t480 16 1 500\n# my CRT\n"
		"1920x1080x60Hz\t74.250\t1920 148 88 2200\t1080 31 4 1125\t-HSync -VSync Interlace\n");

	catalogue::ModeList list = catalogue::parse_mode_list(content);
	ASSERT_EQ(list.modes.size(), 2u);
	EXPECT_STREQ(list.modes[1].name, "1920 x 1080 ~ 60Hz");
	EXPECT_EQ(list.modes[1].flags, B_TIMING_INTERLACED);
}

// A rewrite that was cut short is put back first, so the mode is added to what the file held.
TEST_F(AddCommand, PutsAnInterruptedRewriteBackFirst)
{
	const std::string previous = "800x600x75Hz\t49.500\t800 160 16 1056\t\t600 21 1 625\n";
	std::ofstream(fPath) << "half a line";
	std::ofstream(catalogue::journal_path(fPath.c_str()))
		<< previous << "\nScanwright journal; bytes before this line: " << previous.size() << "\n";
	kit::testing::CommandResult run = run_tool(with({"add"}, kModeLine));
	EXPECT_EQ(run.status, 0) << run.error;
	EXPECT_NE(run.error.find("previous content is put back"), std::string::npos) << run.error;
	EXPECT_EQ(Content(),
		"800x600x75Hz\t49.500\t800 160 16 1056\t\t600 21 1 625\n"
		"640x480x75Hz\t31.500\t640 120 16 840\t480 16 1 500\n");
	EXPECT_FALSE(std::filesystem::exists(catalogue::journal_path(fPath.c_str())));
}

// Refused: what the paste refuses (a usage error), a mode wider than the window's fields and a
// file that cannot be read; the file stays as it was.
TEST_F(AddCommand, Refusals)
{
	std::ofstream(fPath) << "800x600x75Hz\t49.500\t800 160 16 1056\t\t600 21 1 625\n";
	const std::string before = Content();
	struct {
		std::vector<std::string> arguments;
		int status;
		const char* said;
	} cases[] = {
		{{"add"}, 2, "takes a mode line"},
		{{"add", "31.5", "640", "656", "720"}, 2, "cannot be added"},
		{{"add", "31.5", "640", "656", "720", "840", "480", "481", "484", "500", "+Fast"}, 2,
			"cannot be added"},
		{{"add", "600", "4096", "4100", "4200", "4400", "2160", "2164", "2170", "2250"}, 1,
			"width of 4096"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.arguments));
		kit::testing::CommandResult run = run_tool(c.arguments);
		EXPECT_EQ(run.status, c.status);
		EXPECT_NE(run.error.find(c.said), std::string::npos) << run.error;
		EXPECT_EQ(Content(), before);
	}

	if (geteuid() != 0) {
		chmod(fPath.c_str(), 0);
		kit::testing::CommandResult run = run_tool(with({"add"}, kModeLine));
		EXPECT_EQ(run.status, 1);
		EXPECT_NE(run.error.find("can't write settings file"), std::string::npos) << run.error;
		chmod(fPath.c_str(), 0600);
		EXPECT_EQ(Content(), before);
	}
}

}  // namespace
