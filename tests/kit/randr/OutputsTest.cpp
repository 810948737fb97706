// A screen of two outputs: the dummy driver's first, 1024x768 and primary, with its second,
// 800x600, to the right of it, as a CRT beside a desktop panel. The screen services work on the
// output that shows the larger part of the main window, and switching it leaves the other where
// it is, on a screen as large as both.
#include "RandRTestSupport.h"

#include <ProgramProcess.h>
#include <TerminalProcess.h>

#include <Screen.h>
#include <Window.h>
#include <x11/LoginMode.h>
#include <x11/ModeLine.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <vector>

#include <sys/wait.h>

namespace {

constexpr bigtime_t kRestoreTimeout = 20'000'000;
// The 800x600 the dummy driver offers, at 60 Hz, as xrandr shows it.
constexpr const char* kCrtMode = "800x600";
constexpr BPoint kOnThePanel(38, 59);
constexpr BPoint kOnTheCrt(1100, 100);

// The application's main window at `leftTop`, as the screen services see it: never shown.
class MainWindow {
public:
	explicit MainWindow(BPoint leftTop)
		: fWindow(new BWindow(BRect(leftTop.x, leftTop.y, leftTop.x + 400, leftTop.y + 225), "main",
			B_TITLED_WINDOW, 0))
	{
	}
	~MainWindow()
	{
		fWindow->Lock();
		fWindow->Quit();
	}
	void MoveTo(BPoint leftTop)
	{
		fWindow->Lock();
		fWindow->MoveTo(leftTop);
		fWindow->Unlock();
	}

private:
	BWindow* fWindow;
};

// "DUMMY1 connected 640x480+1024+0": an output's line as xrandr shows it.
bool shows(const XrandrReport& report, const std::string& line)
{
	return report.text.find("\n" + line + " ") != std::string::npos;
}

class TwoOutputs : public RandRTest {
protected:
	void SetUp() override
	{
		RandRTest::SetUp();
		ASSERT_TRUE(run_xrandr(std::string("--addmode DUMMY1 ") + kCrtMode));
		ASSERT_TRUE(run_xrandr(std::string("--output DUMMY1 --mode ") + kCrtMode
			+ " --right-of DUMMY0"));
		XrandrReport report = read_xrandr();
		ASSERT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
		ASSERT_TRUE(shows(report, "DUMMY1 connected 800x600+1024+0")) << report.text;
		ASSERT_EQ(report.width, 1824u);
	}

	// The mode stays in the output's list: once used, the dummy driver reports the output
	// connected with the modes it offers, 800x600 among them, which only it may remove.
	void TearDown() override
	{
		EXPECT_TRUE(run_xrandr("--output DUMMY1 --off"));
		RandRTest::TearDown();
	}
};

TEST_F(TwoOutputs, TheScreenIsTheOutputThatShowsTheMainWindow)
{
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode mode;
	// No window: the primary output.
	ASSERT_EQ(screen.GetMode(&mode), B_OK);
	EXPECT_EQ(mode.timing, StartMode().timing);
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));

	MainWindow window(kOnTheCrt);
	ASSERT_EQ(screen.GetMode(&mode), B_OK);
	EXPECT_EQ(mode.timing.h_display, 800);
	EXPECT_EQ(mode.timing.v_display, 600);
	EXPECT_EQ(mode.h_display_start, 1024);
	EXPECT_EQ(mode.virtual_width, 1824);
	EXPECT_EQ(screen.Frame(), BRect(1024, 0, 1823, 599));

	window.MoveTo(kOnThePanel);
	ASSERT_EQ(screen.GetMode(&mode), B_OK);
	EXPECT_EQ(mode.timing, StartMode().timing);
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
}

// Smaller, then larger than before: the panel stays 1024x768 at the left, the CRT keeps its
// place, and the screen is always as large as both together.
TEST_F(TwoOutputs, SwitchingTheCrtLeavesThePanelWhereItIs)
{
	MainWindow window(kOnTheCrt);
	display_mode crt;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		ASSERT_EQ(screen.GetMode(&crt), B_OK);
		display_mode small = preset_640x480();
		ASSERT_EQ(screen.SetMode(&small), B_OK) << screen.RefusalReason();
		XrandrReport report = read_xrandr();
		EXPECT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
		EXPECT_TRUE(shows(report, "DUMMY1 connected 640x480+1024+0")) << report.text;
		EXPECT_EQ(report.width, 1664u);
		EXPECT_EQ(report.height, 768u);
		EXPECT_EQ(screen.Frame(), BRect(1024, 0, 1663, 479));

		display_mode large = mode_1280x1024();
		ASSERT_EQ(screen.SetMode(&large), B_OK) << screen.RefusalReason();
		report = read_xrandr();
		EXPECT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
		EXPECT_TRUE(shows(report, "DUMMY1 connected 1280x1024+1024+0")) << report.text;
		EXPECT_EQ(report.width, 2304u);
		EXPECT_EQ(report.height, 1024u);

		ASSERT_EQ(screen.SetMode(&crt), B_OK) << screen.RefusalReason();
	}
	XrandrReport report = read_xrandr();
	EXPECT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
	EXPECT_TRUE(shows(report, "DUMMY1 connected 800x600+1024+0")) << report.text;
	EXPECT_EQ(report.width, 1824u);
	EXPECT_EQ(report.height, 768u);
	EXPECT_FALSE(trial_running());
}

// A trial stays on the output it began on, wherever the window goes meanwhile: its Revert puts
// the CRT's mode back on the CRT, not on the panel the window is now over.
TEST_F(TwoOutputs, ATrialStaysOnItsOutput)
{
	MainWindow window(kOnTheCrt);
	{
		BScreenTrial trial;
		ASSERT_EQ(trial.InitCheck(), B_OK) << trial.RefusalReason();
		display_mode small = preset_640x480();
		ASSERT_EQ(trial.SetMode(&small), B_OK) << trial.RefusalReason();
		window.MoveTo(kOnThePanel);
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode shown;
		ASSERT_EQ(screen.GetMode(&shown), B_OK);
		EXPECT_EQ(shown.timing, small.timing);
		EXPECT_EQ(screen.Frame(), BRect(1024, 0, 1663, 479));
		trial.Revert();
	}
	EXPECT_FALSE(trial_running());
	XrandrReport report = read_xrandr();
	EXPECT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
	EXPECT_TRUE(shows(report, "DUMMY1 connected 800x600+1024+0")) << report.text;
}

// The guard of a trial on the CRT puts the CRT's mode back when the program dies.
TEST_F(TwoOutputs, TheGuardRestoresTheOutputItGuards)
{
	std::string said;
	pid_t client = start_trial_client(preset_640x480(), false, kOnTheCrt, &said);
	ASSERT_GT(client, 0);
	EXPECT_EQ(said, "switched\n");
	XrandrReport report = read_xrandr();
	EXPECT_TRUE(shows(report, "DUMMY1 connected 640x480+1024+0")) << report.text;

	kill(client, SIGKILL);
	waitpid(client, nullptr, 0);
	EXPECT_TRUE(wait_until([] { return shows(read_xrandr(), "DUMMY1 connected 800x600+1024+0"); },
		kRestoreTimeout))
		<< read_xrandr().text;
	report = read_xrandr();
	EXPECT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
	EXPECT_TRUE(report.Named("scanwright-").empty()) << report.text;
}

// scanwright-screen prints every connected output: its place, whether it is primary, its mode,
// and the modes it offers with the one it shows marked.
TEST_F(TwoOutputs, TheScreenCommandPrintsEveryOutput)
{
	kit::testing::CommandResult run = kit::testing::RunCommand(built_command("scanwright-screen"),
		{}, {});
	ASSERT_EQ(run.status, 0) << run.error;
	std::vector<std::string> lines;
	std::istringstream text(run.output);
	for (std::string line; std::getline(text, line);)
		lines.push_back(line);

	std::string panel = "\"1024x768\" " + kit::format_mode_line(StartMode().timing) + " (";
	auto find = [&](const std::string& start) {
		for (size_t i = 0; i < lines.size(); i++) {
			if (lines[i].rfind(start, 0) == 0)
				return i;
		}
		return lines.size();
	};
	size_t first = find("DUMMY0 ");
	size_t second = find("DUMMY1 ");
	ASSERT_LT(first, lines.size()) << run.output;
	ASSERT_LT(second, lines.size()) << run.output;
	EXPECT_EQ(lines[first], "DUMMY0 (primary) at 0,0");
	EXPECT_EQ(lines[first + 1].rfind("  current: " + panel, 0), 0u) << lines[first + 1];
	EXPECT_EQ(lines[first + 2], "  offers:");
	EXPECT_EQ(lines[second], "DUMMY1 at 1024,0");
	EXPECT_EQ(lines[second + 1].rfind("  current: \"800x600\" ", 0), 0u) << lines[second + 1];
	size_t shown = find("    " + panel);
	ASSERT_LT(shown, second) << run.output;
	EXPECT_NE(lines[shown].find(") current"), std::string::npos) << lines[shown];
	size_t marked = 0;
	for (size_t i = second; i < lines.size(); i++)
		marked += lines[i].find(") current") != std::string::npos ? 1 : 0;
	EXPECT_EQ(marked, 1u) << run.output;
}

}  // namespace

namespace {

// scanwright-screen try --output tries the mode on the output named, not on the primary, and
// the guard of that trial puts the output's own mode back when the command is killed.
TEST_F(TwoOutputs, TryOnTheOutputNamed)
{
	const std::string line = kit::format_mode_line(preset_640x480().timing);
	kit::testing::CommandResult run = kit::testing::RunCommand("setsid",
		{"--wait", built_command("scanwright-screen"), "try", "--output", "DUMMY1", "--yes", line},
		{});
	ASSERT_EQ(run.status, 0) << run.error;
	XrandrReport report = read_xrandr();
	EXPECT_TRUE(shows(report, "DUMMY0 connected primary 1024x768+0+0")) << report.text;
	EXPECT_TRUE(shows(report, "DUMMY1 connected 640x480+1024+0")) << report.text;

	ASSERT_TRUE(run_xrandr(std::string("--output DUMMY1 --mode ") + kCrtMode));
	TerminalProcess terminal(built_command("scanwright-screen"),
		{"try", line, "--output", "DUMMY1"});
	ASSERT_TRUE(terminal.WaitFor("Keep this mode?", 10'000'000)) << terminal.Output();
	EXPECT_TRUE(shows(read_xrandr(), "DUMMY1 connected 640x480+1024+0"));
	kill(terminal.Pid(), SIGKILL);
	terminal.Wait(10'000'000);
	EXPECT_TRUE(wait_until([] { return shows(read_xrandr(), "DUMMY1 connected 800x600+1024+0"); },
		kRestoreTimeout))
		<< read_xrandr().text;
	EXPECT_TRUE(shows(read_xrandr(), "DUMMY0 connected primary 1024x768+0+0"));
}

}  // namespace
