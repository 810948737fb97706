// The virtual screen's files: a new screen starts from the boot-time modes; damaged files are
// reported once and replaced, never trusted.
#include <ScratchEnvironment.h>

#include <RuntimeDirectory.h>
#include <headless/VirtualScreenState.h>
#include <Screen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Removes, rewrites or damages the virtual screen's files on disk and checks what the next BScreen
// or workspace call makes of them. The fixture saves a valid state whose text the altered versions
// are built from. Its current modes are 800x600 with workspace 2 active, while the boot-time modes
// are 640x480, so a screen started anew can be told from the saved one by its mode and by
// workspace 0 being active. Standard error is captured around separate calls to show which of them
// reports a problem.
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

std::string state_path()
{
	return kit::runtime_directory() + "/" + kit::kVirtualScreenStateFile;
}

// XDG_CONFIG_HOME must be set here, since a std::string cannot be built from a null pointer. The
// boot-time modes live apart from the state file, so a test can remove either one alone.
std::string boot_path()
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/" + kit::kVirtualScreenBootFile;
}

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as empty text.
std::string read_file(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

// Truncates and refills the existing file instead of putting a new one in its place. The temporary
// stream closes at the end of the statement, so the next call sees the whole text.
void write_file(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

display_mode read_mode()
{
	BScreen screen(B_MAIN_SCREEN_ID);
	display_mode mode;
	EXPECT_EQ(screen.GetMode(&mode), B_OK);
	return mode;
}

// Counts newlines, so a last line without one is not counted.
size_t count_lines(const std::string& text)
{
	return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Every workspace at 800x600 with 640x480 as its boot-time mode, workspace 2 active.
class StateFileTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ScratchEnvironment::SetVirtualScreen({.active = 2, .bootMode = mode_640x480()});
		// Read after the setup, which is what writes the file.
		fValidState = read_file(state_path());
	}

	std::string fValidState;
};

TEST_F(StateFileTest, ANewScreenStartsAtTheBootTimeModes)
{
	ASSERT_EQ(unlink(state_path().c_str()), 0);
	CaptureStderr();
	EXPECT_EQ(count_workspaces(), 4);
	EXPECT_EQ(current_workspace(), 0);
	EXPECT_EQ(read_mode(), mode_640x480());
	// A missing state file is an ordinary start and is not reported.
	EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(StateFileTest, WithoutBootTimeModesANewScreenIsAt1024x768)
{
	ASSERT_EQ(unlink(state_path().c_str()), 0);
	// With the boot file gone too, nothing is left to start from but the built-in 1024x768.
	ASSERT_EQ(unlink(boot_path().c_str()), 0);
	EXPECT_EQ(read_mode(), kit::vesa_1024x768_75());
	kit::VirtualScreenDriver::Snapshot screen = ScratchEnvironment::VirtualScreen();
	for (const auto& workspace : screen.workspaces) {
		EXPECT_EQ(workspace.current, kit::vesa_1024x768_75());
		EXPECT_FALSE(workspace.bootSet);
	}
}

TEST_F(StateFileTest, TheFileIsTextAPersonCanRead)
{
	// The text is cut just before workspace 1's line, leaving the three header lines and workspace
	// 0. After the index come the clock, four horizontal and four vertical values, the timing
	// flags, the colour space, the virtual size, the display start and the mode flags.
	EXPECT_EQ(fValidState.substr(0, fValidState.find("1 49500")),
		"scanwright virtual screen 1\n"
		"workspaces 4\n"
		"active 2\n"
		"0 49500 800 816 896 1056 600 601 604 625 0x60000000 0x2008 800 600 0 0 0xf\n");
}

// The state read last is kept while its file stays as it was read: the next read sees a file
// that another process wrote anew (renamed over the old one), one changed in place, or none.
struct Change {
	const char* name;
	std::function<void(const std::string& withWorkspace2At640x480)> make;
	// The mode the active workspace must show after the change.
	display_mode seen;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const Change& c, std::ostream* out)
{
	*out << c.name;
}

class ChangedStateFileTest : public StateFileTest, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangedStateFileTest, IsSeenByTheNextRead)
{
	std::string error;
	// Altering the parsed state and writing it out again gives a text that is valid, so the read
	// is tested for noticing the change and not for handling damage.
	std::optional<kit::VirtualScreenState> state = kit::VirtualScreenState::FromText(fValidState,
		&error);
	ASSERT_TRUE(state) << error;
	// Workspace 2 is the active one, so read_mode() shows this change.
	state->modes[2] = mode_640x480();
	// This read has to come before the change: it makes the process hold the old state. Without it
	// the later read would be the first, and would see the new file even if changes went
	// unnoticed.
	const display_mode before = read_mode();
	ASSERT_EQ(before.timing.h_display, 800);

	GetParam().make(state->ToText());
	EXPECT_EQ(read_mode(), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Files, ChangedStateFileTest,
	::testing::Values(Change{"WrittenAnew",
						  [](const std::string& text) {
							  // Written under another name and then renamed, so the path leads to
							  // a different file, not to the old one with new content. A failed
							  // ASSERT inside the lambda leaves only the lambda; the test goes on
							  // to its own check.
							  const std::string written = state_path() + ".new";
							  write_file(written, text);
							  ASSERT_EQ(rename(written.c_str(), state_path().c_str()), 0);
						  },
						  mode_640x480()},
		Change{"ChangedInPlace", [](const std::string& text) { write_file(state_path(), text); },
			mode_640x480()},
		// A new screen: workspace 0 active, at its boot-time mode.
		Change{"Removed",
			[](const std::string&) { ASSERT_EQ(unlink(state_path().c_str()), 0); },
			mode_640x480()}),
	[](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// One way to spoil the state file: make() takes the valid text and returns the damaged one.
struct Damage {
	const char* name;
	std::function<std::string(const std::string& valid)> make;
};

void PrintTo(const Damage& d, std::ostream* out)
{
	*out << d.name;
}

// Changes the first match only, so " 816 " alters just workspace 0's line. A pattern that is not
// found fails the test, because the text would otherwise be used undamaged.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
	size_t at = text.find(from);
	EXPECT_NE(at, std::string::npos) << from;
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class DamagedStateFileTest : public StateFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStateFileTest, IsReportedOnceAndReplacedByTheBootState)
{
	write_file(state_path(), GetParam().make(fValidState));

	CaptureStderr();
	// This first read meets the damage, reports it in one line and already returns the boot-time
	// mode.
	display_mode mode = read_mode();
	std::string report = GetCapturedStderr();
	EXPECT_EQ(mode, mode_640x480());
	EXPECT_EQ(count_lines(report), 1u) << report;
	EXPECT_NE(report.find("damaged"), std::string::npos) << report;
	EXPECT_NE(report.find(state_path()), std::string::npos) << report;

	// Nothing more is reported because the first read left a valid file behind, as the parse at
	// the end confirms.
	CaptureStderr();
	EXPECT_EQ(count_workspaces(), 4);
	EXPECT_EQ(current_workspace(), 0);
	EXPECT_EQ(GetCapturedStderr(), "");
	std::string error;
	EXPECT_TRUE(kit::VirtualScreenState::FromText(read_file(state_path()), &error)) << error;
}

// Several cases sit just past a limit: "active 4" with workspaces 0 to 3, 65536 in a 16-bit field,
// five workspaces announced over four lines. Patterns that begin with a newline match only at the
// start of a workspace's line. The NUL case passes the length 6 because a string built from the
// bare literal would end at the NUL, after "act".
INSTANTIATE_TEST_SUITE_P(Files, DamagedStateFileTest,
	::testing::Values(Damage{"Empty", [](const std::string&) { return std::string(); }},
		Damage{"CutInALine", [](const std::string& v) { return v.substr(0, v.size() - 20); }},
		Damage{"NoFinalNewline", [](const std::string& v) { return v.substr(0, v.size() - 1); }},
		Damage{"OtherVersion",
			[](const std::string& v) { return replaced(v, "screen 1", "screen 2"); }},
		Damage{"NoWorkspaces",
			[](const std::string& v) { return replaced(v, "workspaces 4", "workspaces 0"); }},
		Damage{"TooManyWorkspaces",
			[](const std::string& v) { return replaced(v, "workspaces 4", "workspaces 33"); }},
		Damage{"MoreWorkspacesThanLines",
			[](const std::string& v) { return replaced(v, "workspaces 4", "workspaces 5"); }},
		Damage{"ActiveWorkspaceMissing",
			[](const std::string& v) { return replaced(v, "active 2", "active 4"); }},
		Damage{"ExtraLine", [](const std::string& v) { return v + "\n"; }},
		Damage{"WorkspacesOutOfOrder",
			[](const std::string& v) { return replaced(v, "\n1 49500", "\n3 49500"); }},
		Damage{"ValueTooWideForItsField",
			[](const std::string& v) { return replaced(v, "\n1 49500 800", "\n1 49500 65536"); }},
		Damage{"NegativeValue",
			[](const std::string& v) { return replaced(v, "\n1 49500 800", "\n1 49500 -800"); }},
		Damage{"FieldMissing", [](const std::string& v) { return replaced(v, " 0xf\n", "\n"); }},
		Damage{"NotANumber", [](const std::string& v) { return replaced(v, " 816 ", " 8l6 "); }},
		Damage{"TwoBlanks", [](const std::string& v) { return replaced(v, " 816 ", "  816 "); }},
		Damage{"ModeNoMonitorCouldShow",
			[](const std::string& v) { return replaced(v, " 1056 600", " 0 600"); }},
		Damage{"NulByte",
			[](const std::string& v) { return replaced(v, "active", std::string("act\0ve", 6)); }},
		Damage{"Huge", [](const std::string& v) { return v + std::string(70000, '#'); }}),
	[](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(StateFileTest, DamagedBootModesAreMovedAsideAndReportedOnce)
{
	// The line for workspace 0 stops after its third number.
	std::string damaged = "scanwright virtual screen boot modes 1\n0 31500 640\n";
	write_file(boot_path(), damaged);

	CaptureStderr();
	// The reset reads the boot-time modes, and damage in them does not make it fail.
	ASSERT_EQ(ScratchEnvironment::VirtualScreenDriver().Reset(), B_OK);
	std::string report = GetCapturedStderr();
	EXPECT_EQ(count_lines(report), 1u) << report;
	EXPECT_NE(report.find(boot_path()), std::string::npos) << report;

	CaptureStderr();
	// No boot-time mode survives the damage, so the screen is at the default, and this read has
	// nothing left to report.
	EXPECT_EQ(read_mode(), kit::vesa_1024x768_75());
	EXPECT_EQ(GetCapturedStderr(), "");
	// The damaged bytes are kept unchanged under the new name.
	EXPECT_EQ(read_file(boot_path() + ".damaged"), damaged);
}

TEST_F(StateFileTest, AnUnreadableStateIsAnErrorAndIsNotReplaced)
{
	ASSERT_EQ(unlink(state_path().c_str()), 0);
	// A directory in the file's place makes reading fail even for root, whom permission bits would
	// not stop.
	ASSERT_EQ(mkdir(state_path().c_str(), 0700), 0);
	CaptureStderr();
	display_mode mode;
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_NE(screen.GetMode(&mode), B_OK);
	EXPECT_NE(GetCapturedStderr().find("cannot read the virtual screen"), std::string::npos);
	// rmdir() succeeds only on an empty directory, so this proves that the failed read put no file
	// there, and it clears the path again.
	ASSERT_EQ(rmdir(state_path().c_str()), 0);
}

}  // namespace
