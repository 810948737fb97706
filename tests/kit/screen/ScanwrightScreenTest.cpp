// The scanwright-screen command, run as a person runs it, on the test's virtual screen.
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run of the command left behind. The exit status stays -1 when the pipe could not be
// made or a signal ended the command, and is 127 when the program could not be started.
struct ToolRun {
	int exitStatus = -1;
	std::string out;
	std::string err;
};

std::string tool_path()
{
	// The environment variable takes precedence over the directory compiled in, so the tests can
	// run against a command in another place.
	const char* directory = getenv("SCANWRIGHT_BIN_DIR");
	return std::string(directory != nullptr ? directory : SW_BINARY_DIR) + "/scanwright-screen";
}

// Reads until end of file, which a pipe gives only once every copy of its write end is closed. An
// interrupted read is tried again; any other error ends the loop with the text read so far.
std::string read_all(int fd)
{
	std::string text;
	char buffer[4096];
	ssize_t got;
	while ((got = read(fd, buffer, sizeof(buffer))) != 0) {
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			break;
		text.append(buffer, static_cast<size_t>(got));
	}
	return text;
}

// Runs the command with `arguments` and `variables` (NAME=value) added to the environment. Its
// standard error goes to a file, so that neither pipe can fill while the other is read.
ToolRun run_tool(std::vector<std::string> arguments,
	std::vector<std::pair<std::string, std::string>> variables = {})
{
	// The same file serves every run. O_TRUNC below empties it, so a run never shows the messages
	// of an earlier one.
	std::string errPath = std::string(getenv("XDG_RUNTIME_DIR")) + "/tool-stderr";
	int out[2];
	if (pipe(out) != 0) {
		ADD_FAILURE() << "pipe: " << strerror(errno);
		return {};
	}
	std::string path = tool_path();
	std::vector<char*> argv = {path.data()};
	// By reference: argv holds pointers into these strings, and a copy made for the loop would be
	// gone before execv reads them.
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);

	pid_t child = fork();
	if (child == 0) {
		int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		dup2(out[1], STDOUT_FILENO);
		dup2(err, STDERR_FILENO);
		close(out[0]);
		// Set after the fork, so the variables reach the command but not the test process or later
		// runs.
		for (const auto& [name, value] : variables)
			setenv(name.c_str(), value.c_str(), 1);
		execv(path.c_str(), argv.data());
		// Reached only when execv fails. _exit skips the exit handlers and stream buffers
		// inherited from the test process, which exit would run a second time.
		_exit(127);
	}
	// Without this the parent would hold a write end itself, and read_all would never see the end
	// of the output.
	close(out[1]);
	ToolRun run;
	// Read before waiting: a command blocked on a full pipe would never exit.
	run.out = read_all(out[0]);
	close(out[0]);
	int status = 0;
	waitpid(child, &status, 0);
	run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	// Opened only after waitpid, when the command has written all its messages.
	std::ifstream errFile(errPath);
	std::ostringstream err;
	err << errFile.rdbuf();
	run.err = err.str();
	return run;
}

display_mode mode_640x480()
{
	display_mode mode;
	mode.timing = {
		31500, 640, 656, 720, 840, 480, 481, 484, 500, B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	mode.space = B_CMAP8;
	mode.virtual_width = 640;
	mode.virtual_height = 480;
	return mode;
}

display_mode mode_1080i()
{
	display_mode mode;
	mode.timing = {74250, 1920, 2008, 2052, 2200, 1080, 1084, 1094, 1125, B_TIMING_INTERLACED};
	mode.space = 0x1234;
	return mode;
}

// Workspace 0 at 800x600 made the boot-time mode; 1 (active) at 640x480; 2 at an interlaced
// mode with negative syncs and a colour space of no known name.
class ScanwrightScreenTest : public ::testing::Test {
protected:
	// Each entry is the current mode, the boot-time mode and whether that one was set. The two
	// entries with false carry the VESA mode, which the command marks "built-in". Replace puts the
	// whole screen back before every test, whatever the last one changed.
	void SetUp() override
	{
		kit::VirtualScreenDriver::Snapshot screen;
		display_mode vesa = kit::vesa_1024x768_75();
		screen.workspaces = {{scratch_mode_800x600(), scratch_mode_800x600(), true},
			{mode_640x480(), vesa, false}, {mode_1080i(), vesa, false}};
		screen.active = 1;
		ASSERT_EQ(ScratchEnvironment::VirtualScreenDriver().Replace(screen), B_OK);
	}
};

constexpr const char* kVesaLine = "\"1024x768\" 78.750 1024 1040 1136 1312 768 769 772 800 "
								  "+HSync +VSync (60.02 kHz, 75.03 Hz, B_RGB32)";
constexpr const char* k800x600Line = "\"800x600\" 49.500 800 816 896 1056 600 601 604 625 "
									 "+HSync +VSync (46.88 kHz, 75.00 Hz, B_RGBA32)";

// The output is compared whole, spacing included: "boot:" is padded so that its mode lines up with
// the one after "current:".
TEST_F(ScanwrightScreenTest, PrintsEveryWorkspaceAsModeLines)
{
	ToolRun run = run_tool({});
	EXPECT_EQ(run.exitStatus, 0);
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(run.out,
		std::string() + "workspace 0\n" + "  current: " + k800x600Line + "\n"
			+ "  boot:    " + k800x600Line + "\n" + "workspace 1 (active)\n"
			+ "  current: \"640x480\" 31.500 640 656 720 840 480 481 484 500 +HSync +VSync "
			  "(37.50 kHz, 75.00 Hz, B_CMAP8)\n"
			+ "  boot:    " + kVesaLine + " built-in\n" + "workspace 2\n"
			+ "  current: \"1920x1080\" 74.250 1920 2008 2052 2200 1080 1084 1094 1125 -HSync "
			  "-VSync "
			  "Interlace (33.75 kHz, 60.00 Hz, 0x1234)\n"
			+ "  boot:    " + kVesaLine + " built-in\n");
}

// Every workspace goes to its boot-time mode and workspace 0 becomes active, although the fixture
// left 1 active.
TEST_F(ScanwrightScreenTest, ResetDoesWhatABootDoes)
{
	ToolRun run = run_tool({"--reset"});
	EXPECT_EQ(run.exitStatus, 0);
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "workspace 0 (active)");

	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(screen.active, 0);
	ASSERT_EQ(screen.workspaces.size(), 3u);
	EXPECT_EQ(screen.workspaces[0].current, scratch_mode_800x600());
	EXPECT_EQ(screen.workspaces[1].current, kit::vesa_1024x768_75());
	EXPECT_EQ(screen.workspaces[2].current, kit::vesa_1024x768_75());
	// A plain run prints the same text, so --reset listed the screen as it was after the reset,
	// and the change outlived that process.
	EXPECT_EQ(run_tool({}).out, run.out);
}

// The mode kept for login and its autostart entry go, and so does workspace 0's boot-time mode,
// its current mode staying; a second run finds nothing left to forget.
TEST_F(ScanwrightScreenTest, ForgetLoginModeSaysWhatWent)
{
	const std::string config = getenv("XDG_CONFIG_HOME");
	const std::string kept = config + "/scanwright-login-mode";
	const std::string autostart = config + "/autostart/scanwright-login-mode.desktop";
	std::filesystem::create_directories(config + "/autostart");
	std::ofstream(kept) << "mode 31.500 640 656 720 840 480 481 484 500 +HSync +VSync\n";
	std::ofstream(autostart) << "[Desktop Entry]\n";

	ToolRun run = run_tool({"forget-login-mode"});
	EXPECT_EQ(run.exitStatus, 0) << run.err;
	EXPECT_EQ(run.out,
		"removed " + kept + "\nremoved " + autostart
			+ "\n"
			  "removed the boot-time modes of 1 workspace of the virtual screen\n");
	EXPECT_FALSE(std::filesystem::exists(kept));
	EXPECT_FALSE(std::filesystem::exists(autostart));
	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	ASSERT_EQ(screen.workspaces.size(), 3u);
	EXPECT_FALSE(screen.workspaces[0].bootSet);
	// With no boot-time mode of its own, the workspace reports the built-in VESA mode.
	EXPECT_EQ(screen.workspaces[0].boot, kit::vesa_1024x768_75());
	EXPECT_EQ(screen.workspaces[0].current, scratch_mode_800x600());
	EXPECT_EQ(screen.active, 1);

	// Nothing left to forget is still a success, with a message in place of the list.
	run = run_tool({"--virtual", "forget-login-mode"});
	EXPECT_EQ(run.exitStatus, 0) << run.err;
	EXPECT_EQ(run.out, "no mode was kept for login\n");
}

// A bad command line exits with 2, prints nothing on standard output, and names the program and
// --help in its error. Arguments valid alone are refused in a wrong combination, such as --virtual
// with --randr.
TEST_F(ScanwrightScreenTest, HelpAndBadArguments)
{
	ToolRun help = run_tool({"--help"});
	EXPECT_EQ(help.exitStatus, 0);
	EXPECT_EQ(help.out.rfind("Usage: scanwright-screen", 0), 0u) << help.out;
	EXPECT_NE(help.out.find("--reset"), std::string::npos);

	for (const std::vector<std::string>& arguments :
		std::vector<std::vector<std::string>>{{"--frobnicate"}, {"reset"}, {"-r"},
			{"--reset", "--help"}, {"--virtual", "--randr"}, {"forget-login-mode", "now"}}) {
		SCOPED_TRACE(arguments[0]);
		ToolRun run = run_tool(arguments);
		EXPECT_EQ(run.exitStatus, 2);
		EXPECT_EQ(run.out, "");
		EXPECT_NE(run.err.find("scanwright-screen: "), std::string::npos) << run.err;
		EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
	}
	// The row with --reset and --help was refused before anything was reset; otherwise workspace 0
	// would be active.
	EXPECT_EQ(ScratchEnvironment::VirtualScreen().active, 1);
}

// The rows depend on their order, since all run on one screen. After "6" the count is 6, and each
// later value, being refused or empty, must leave it there. An empty value counts as no setting
// and is not reported.
TEST_F(ScanwrightScreenTest, WorkspaceSetting)
{
	struct {
		const char* value;
		size_t workspaces;
		bool reported;
	} cases[] = {
		{"1", 1, false},
		{"6", 6, false},
		{"0", 6, true},
		{"33", 6, true},
		{"-1", 6, true},
		{"3x", 6, true},
		{"many", 6, true},
		{"", 6, false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.value);
		ToolRun run = run_tool({}, {{"SCANWRIGHT_WORKSPACES", c.value}});
		// A bad setting is only a warning: the command still does its work and succeeds.
		EXPECT_EQ(run.exitStatus, 0);
		EXPECT_EQ(ScratchEnvironment::VirtualScreen().workspaces.size(), c.workspaces);
		EXPECT_EQ(run.err.find("SCANWRIGHT_WORKSPACES") != std::string::npos, c.reported)
			<< run.err;
	}
	// Shrinking to one workspace dropped the active workspace 1: workspace 0 became active, and
	// the workspaces that came back started at their boot-time mode.
	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(screen.active, 0);
	EXPECT_EQ(screen.workspaces[0].current, scratch_mode_800x600());
	// Workspaces 1 and 2 held 640x480 and the interlaced mode before the loop, so the VESA mode
	// shows that neither was remembered.
	EXPECT_EQ(screen.workspaces[1].current, kit::vesa_1024x768_75());
	EXPECT_EQ(screen.workspaces[2].current, kit::vesa_1024x768_75());
}

}  // namespace
