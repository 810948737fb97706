// The signals that end a session or a job (SIGTERM, SIGHUP, SIGINT) do not leave a trial's mode
// on screen: the guard puts the start mode back before it ends; and a program whose guard ends
// during the trial puts it back itself and says so.
#include "ChildProcess.h"
#include "RandRTestSupport.h"

#include <x11/LoginMode.h>
#include <x11/ModeLine.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace {

constexpr bigtime_t kTimeout = 20'000'000;

std::string read_text(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent)
{
	std::vector<pid_t> children;
	std::error_code error;
	for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
		 entry.increment(error)) {
		std::ifstream stat(entry->path() / "stat");
		std::string line;
		if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
			continue;
		std::istringstream rest(line.substr(line.rfind(')') + 1));
		char state = 0;
		pid_t ppid = 0;
		if (rest >> state >> ppid && ppid == parent && state != 'Z')
			children.push_back(static_cast<pid_t>(atoi(line.c_str())));
	}
	return children;
}

bool start_mode_is_back(const display_mode& start)
{
	XrandrReport report = read_xrandr();
	return report.width == start.timing.h_display && report.height == start.timing.v_display
		&& report.Named("scanwright-").empty();
}

class GuardSignals : public RandRTest {
protected:
	void SetUp() override
	{
		RandRTest::SetUp();
		fOutput = std::string(getenv("XDG_RUNTIME_DIR")) + "/trial-client.output";
		std::filesystem::remove(fOutput);
		// This test binary, as a program that tries the 640 x 480 preset and stays in the trial.
		fClient = spawn_child({"/proc/self/exe", "--trial-client",
								  kit::format_mode_line(preset_640x480().timing)},
			fOutput);
		ASSERT_GT(fClient, 0);
		ASSERT_TRUE(wait_until(
			[&] { return read_text(fOutput).find("switched\n") != std::string::npos; }, kTimeout))
			<< read_text(fOutput);
		ASSERT_TRUE(wait_until([&] { return children_of(fClient).size() == 1; }, kTimeout));
		fGuard = children_of(fClient)[0];
		ASSERT_FALSE(start_mode_is_back(StartMode()));
	}

	void TearDown() override
	{
		if (fClient > 0)
			stop_child(fClient, SIGKILL);
		EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
		RandRTest::TearDown();
	}

	std::string fOutput;
	pid_t fClient = -1;
	pid_t fGuard = -1;
};

class EndingSignal : public GuardSignals, public ::testing::WithParamInterface<int> {};

// The program is killed at once after its guard gets the signal, as `pkill scanwright` or a
// logout does: only the guard can have put the start mode back.
TEST_P(EndingSignal, MakesTheGuardPutTheStartModeBackFirst)
{
	const int signalNumber = GetParam();
	ASSERT_EQ(kill(fGuard, signalNumber), 0);
	stop_child(fClient, SIGKILL);
	fClient = -1;

	EXPECT_TRUE(wait_until([] { return start_mode_is_back(StartMode()); }, kTimeout))
		<< read_xrandr().text;
	const std::string said = "scanwright-screen-guard: the guard was ended by SIG"
		+ std::string(sigabbrev_np(signalNumber))
		+ " during the trial of a new mode; the "
		  "previous mode is back ("
		+ std::to_string(StartMode().timing.h_display) + "x"
		+ std::to_string(StartMode().timing.v_display) + ")\n";
	EXPECT_TRUE(wait_until([&] { return read_text(fOutput).find(said) != std::string::npos; },
		kTimeout))
		<< read_text(fOutput);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
	[](const ::testing::TestParamInfo<int>& info) {
		return std::string("SIG") + sigabbrev_np(info.param);
	});

// A guard killed outright cannot restore anything: the program, still running its trial, does.
TEST_F(GuardSignals, AGuardKilledOutrightLeavesTheRestoreToTheProgram)
{
	ASSERT_EQ(kill(fGuard, SIGKILL), 0);
	EXPECT_TRUE(wait_until([] { return start_mode_is_back(StartMode()); }, kTimeout))
		<< read_xrandr().text;
	EXPECT_TRUE(wait_until(
		[&] {
			return read_text(fOutput)
					   .find("scanwright: the screen guard ended during the trial of a "
							 "new mode; the previous mode is back ("
						   + std::to_string(StartMode().timing.h_display) + "x"
						   + std::to_string(StartMode().timing.v_display) + ")\n")
				!= std::string::npos;
		},
		kTimeout))
		<< read_text(fOutput);
	int status = 0;
	EXPECT_EQ(waitpid(fClient, &status, WNOHANG), 0) << "the program ended with its guard";
}

}  // namespace
