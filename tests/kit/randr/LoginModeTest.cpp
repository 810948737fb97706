// "Keep across reboots": the mode kept for login once the trial ends with it on screen, the
// autostart entry that sets it again, and scanwright-screen --apply-boot.
#include "RandRTestSupport.h"

#include <BoundedCall.h>

#include <Screen.h>
#include <x11/LoginMode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

struct CommandRun {
	// Stays -1 when the command could not be started, and is set to -1 when a signal ended it, so
	// neither passes for a real exit status.
	int exitStatus = -1;
	std::string output;
};

// The command goes through the shell with standard error joined to standard output, so a check for
// empty output covers both streams. Callers quote paths themselves.
CommandRun run_command(const std::string& command)
{
	CommandRun run;
	FILE* pipe = popen((command + " 2>&1").c_str(), "r");
	if (pipe == nullptr)
		return run;
	char buffer[1024];
	while (fgets(buffer, sizeof buffer, pipe) != nullptr)
		run.output += buffer;
	int status = pclose(pipe);
	run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

// Nothing for a file that cannot be opened, but an empty string for an empty one: the comparisons
// before and after a trial rely on telling the two apart.
std::optional<std::string> read_text(const std::string& path)
{
	std::ifstream file(path);
	if (!file)
		return std::nullopt;
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

class LoginModeTest : public RandRTest {
protected:
	void SetUp() override
	{
		RandRTest::SetUp();
		Forget();
	}
	void TearDown() override
	{
		Forget();
		RandRTest::TearDown();
	}

	// Removing a path that does not exist is not an error here, so this works whether or not a
	// mode was kept. It runs before and after each test of the fixture, so that a kept mode does
	// not leak into the next one.
	void Forget()
	{
		std::filesystem::remove(fLogin.ModePath());
		std::filesystem::remove(fLogin.AutostartPath());
	}

	// The mode line kept in the file, or nothing without a kept mode.
	std::optional<std::string> KeptLine()
	{
		std::optional<std::string> text = read_text(fLogin.ModePath());
		if (!text)
			return std::nullopt;
		// The leading newline in the search means that a mode line at the very start of the file
		// does not count. A file without one gives an empty string, unlike a missing file, which
		// gives nothing.
		size_t at = text->find("\nmode ");
		if (at == std::string::npos)
			return "";
		// Skips the six characters of the match: the newline, "mode" and the space. What follows,
		// up to the end of the line, is the kept text.
		at += 6;
		return text->substr(at, text->find('\n', at) - at);
	}

	kit::LoginMode fLogin;
};

TEST_F(LoginModeTest, TheKeptModeIsWrittenWhenTheTrialEndsAndSetAgainAtLogin)
{
	{
		// The inner block is what ends the trial: the files are read after its closing brace, when
		// the trial object has been destroyed.
		BScreenTrial trial;
		display_mode mode = preset_640x480();
		ASSERT_EQ(trial.SetMode(&mode, true), B_OK);
		EXPECT_EQ(KeptLine(), std::nullopt) << "written before the trial ended";
		trial.Keep();
	}
	EXPECT_EQ(KeptLine(), "31.500 640 656 720 840 480 481 484 500 +HSync +VSync");

	std::optional<std::string> entry = read_text(fLogin.AutostartPath());
	ASSERT_TRUE(entry.has_value());
	EXPECT_NE(entry->find("\nVersion=1.4\n"), std::string::npos) << *entry;
	EXPECT_NE(entry->find("\nExec=" + built_command("scanwright-screen") + " --apply-boot\n"),
		std::string::npos)
		<< *entry;
	CommandRun validated = run_command("desktop-file-validate '" + fLogin.AutostartPath() + "'");
	EXPECT_EQ(validated.exitStatus, 0) << validated.output;
	EXPECT_EQ(validated.output, "");

	// A login: the screen starts elsewhere, and the autostart entry's command sets the kept mode.
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode start = StartMode();
		ASSERT_EQ(screen.SetMode(&start), B_OK);
	}
	// The command is a process of its own and is given no mode, so the 640 x 480 it sets has to
	// come from the kept file.
	CommandRun applied = run_command(built_command("scanwright-screen") + " --apply-boot");
	EXPECT_EQ(applied.exitStatus, 0) << applied.output;
	EXPECT_EQ(CurrentMode().timing, preset_640x480().timing);
	EXPECT_FALSE(trial_running());

	// Keeping another mode replaces it.
	{
		BScreenTrial trial;
		display_mode mode = mode_1280x1024();
		ASSERT_EQ(trial.SetMode(&mode, true), B_OK);
		trial.Keep();
	}
	EXPECT_EQ(KeptLine(), "108.000 1280 1328 1440 1688 1024 1025 1028 1066 +HSync +VSync");
}

// How a trial ends, and what it leaves of the login mode and its autostart entry: only Keep of
// a mode asked to be kept changes them; Revert leaves both byte for byte as they were, absent
// when they were absent.
struct TrialEnding {
	const char* name;
	bool makeDefault;
	bool keep;
	// Whether a mode was kept for login before the trial.
	bool keptBefore;
};

// GoogleTest prints the parameter through this function in its messages, instead of the bytes of
// the struct.
void PrintTo(const TrialEnding& ending, std::ostream* out)
{
	*out << ending.name;
}

class EndedTrial : public LoginModeTest, public ::testing::WithParamInterface<TrialEnding> {};

TEST_P(EndedTrial, ChangesTheLoginModeOnlyWhenKeptAsked)
{
	const TrialEnding& ending = GetParam();
	// The earlier kept mode is 1280 x 1024, unlike the 640 x 480 tried below, so an overwritten
	// file shows. The screen then goes back to the start mode, which is what a Revert is expected
	// to return to in each case.
	if (ending.keptBefore) {
		BScreenTrial trial;
		display_mode mode = mode_1280x1024();
		ASSERT_EQ(trial.SetMode(&mode, true), B_OK);
		trial.Keep();
		BScreen screen(B_MAIN_SCREEN_ID);
		display_mode start = StartMode();
		ASSERT_EQ(screen.SetMode(&start), B_OK);
	}
	const std::optional<std::string> modeBefore = read_text(fLogin.ModePath());
	const std::optional<std::string> entryBefore = read_text(fLogin.AutostartPath());
	ASSERT_EQ(modeBefore.has_value(), ending.keptBefore);

	{
		BScreenTrial trial;
		display_mode mode = preset_640x480();
		ASSERT_EQ(trial.SetMode(&mode, ending.makeDefault), B_OK);
		if (ending.keep)
			trial.Keep();
		else
			trial.Revert();
	}
	EXPECT_FALSE(trial_running());
	EXPECT_EQ(CurrentMode().timing, ending.keep ? preset_640x480().timing : StartMode().timing);
	if (ending.keep && ending.makeDefault) {
		EXPECT_EQ(KeptLine(), "31.500 640 656 720 840 480 481 484 500 +HSync +VSync");
		EXPECT_TRUE(read_text(fLogin.AutostartPath()).has_value());
	} else {
		// Covers a Revert and also a Keep that did not ask for login. With
		// TickedRevertOverAKeptMode the file must still hold the 1280 x 1024 line; with
		// UntickedKeep both reads give nothing, before and after.
		EXPECT_EQ(read_text(fLogin.ModePath()), modeBefore);
		EXPECT_EQ(read_text(fLogin.AutostartPath()), entryBefore);
	}
}

// The eight combinations of the three flags. Two of them, TickedKeep and TickedKeepOverAKeptMode,
// are expected to write the 640 x 480 line.
INSTANTIATE_TEST_SUITE_P(Endings, EndedTrial,
	::testing::Values(TrialEnding{"TickedKeep", true, true, false},
		TrialEnding{"TickedRevert", true, false, false},
		TrialEnding{"UntickedKeep", false, true, false},
		TrialEnding{"UntickedRevert", false, false, false},
		TrialEnding{"TickedKeepOverAKeptMode", true, true, true},
		TrialEnding{"TickedRevertOverAKeptMode", true, false, true},
		TrialEnding{"UntickedKeepOverAKeptMode", false, true, true},
		TrialEnding{"UntickedRevertOverAKeptMode", false, false, true}),
	[](const ::testing::TestParamInfo<TrialEnding>& info) { return info.param.name; });

TEST_F(LoginModeTest, ApplyBootRefusesAMissingOrDamagedFileAndChangesNothing)
{
	// In order: an empty file, no mode line, another version number, no version line, eight timing
	// numbers after the clock instead of nine with one missing, a second mode line, a clock of
	// zero, and a last line of more than a million characters after an ordinary mode.
	const std::string damaged[] = {
		"",
		"version 1\n",
		"version 2\nmode 31.500 640 656 720 840 480 481 484 500 +HSync +VSync\n",
		"mode 31.500 640 656 720 840 480 481 484 500 +HSync +VSync\n",
		"version 1\nmode 31.500 640 656 720 840 480 481 484 +HSync +VSync\n",
		"version 1\nmode 31.500 640 656 720 840 480 481 484 500 +HSync +VSync\nmode 1\n",
		"version 1\nmode 0.000 640 656 720 840 480 481 484 500 +HSync +VSync\n",
		"version 1\nmode 31.500 640 656 720 840 480 481 484 500 +HSync +VSync\n#"
			+ std::string(1024 * 1024, 'x') + "\n",
	};
	ScreenSummary before = summarize(read_xrandr());
	std::string command = built_command("scanwright-screen") + " --apply-boot";

	// Run before the loop below writes its first file: SetUp has removed the kept mode, so this is
	// the case of a missing one.
	CommandRun missing = run_command(command);
	EXPECT_EQ(missing.exitStatus, 1);
	EXPECT_NE(missing.output.find("no mode is kept"), std::string::npos) << missing.output;

	// No mode has been kept in this test, so the directory may not exist yet, and an output stream
	// does not create it.
	std::filesystem::create_directories(std::filesystem::path(fLogin.ModePath()).parent_path());
	for (const std::string& text : damaged) {
		std::ofstream(fLogin.ModePath()) << text;
		CommandRun run = run_command(command);
		EXPECT_EQ(run.exitStatus, 1) << text.substr(0, 80);
		EXPECT_NE(run.output.find(fLogin.ModePath()), std::string::npos) << run.output;
		// Compared inside EXPECT_TRUE so that a failure does not print the text of more than a
		// megabyte; the message above is cut to 80 characters for the same reason.
		EXPECT_TRUE(read_text(fLogin.ModePath()) == text) << "the file was changed";
	}
	EXPECT_EQ(summarize(read_xrandr()), before);
}

// A FIFO in place of the kept mode's file is reported as unreadable at once, not waited on.
TEST(LoginModeFile, AFifoInItsPlaceIsUnreadable)
{
	kit::LoginMode login;
	std::filesystem::create_directories(std::filesystem::path(login.ModePath()).parent_path());
	std::filesystem::remove(login.ModePath());
	ASSERT_EQ(mkfifo(login.ModePath().c_str(), 0600), 0);
	// Opening a FIFO for reading normally blocks until a writer comes. Loading in a child keeps
	// such a wait out of the test process; the child hands back its verdict as status and the
	// error text through standard error.
	BoundedCallResult result = call_in_child([&] {
		display_timing timing{};
		const status_t status = login.Load(&timing);
		fprintf(stderr, "%s", login.LastError().c_str());
		return status == B_BAD_DATA ? 0 : 1;
	});
	EXPECT_EQ(result.status, 0);
	EXPECT_EQ(result.error, login.ModePath() + ": not a regular file");
	std::filesystem::remove(login.ModePath());
}

TEST(LoginModeExec, QuotesTheCommandAsDesktopEntriesRequire)
{
	struct Case {
		const char* command;
		const char* exec;
	};
	// Two layers of escaping add up inside quotes. A dollar sign first becomes \$, and the
	// backslash is then doubled as in any desktop entry string, giving \\$; a single backslash
	// ends up as four. A percent sign is doubled without needing quotes, because a single one
	// starts a field code. A path with an equals sign or a newline gives an empty value.
	const Case cases[] = {
		{"/usr/bin/scanwright-screen", "/usr/bin/scanwright-screen --apply-boot"},
		{"/home/a b/bin/scanwright-screen", "\"/home/a b/bin/scanwright-screen\" --apply-boot"},
		{"/opt/$x`y/s", "\"/opt/\\\\$x\\\\`y/s\" --apply-boot"},
		{"/opt/back\\slash/s", "\"/opt/back\\\\\\\\slash/s\" --apply-boot"},
		{"/opt/100%/s", "/opt/100%%/s --apply-boot"},
		{"/opt/a=b/s", ""},
		{"/opt/new\nline/s", ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(kit::LoginMode::ExecValue(c.command), c.exec) << c.command;
}

}  // namespace
