// "Keep across reboots" in the real program on the real screen: only Keep with the box ticked
// changes the login mode and its autostart entry; Revert, ticked or not, on either workspace
// choice, leaves both byte for byte as they were.
#include "ApplyOnXorg.h"

#include <CheckBox.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

// A file that cannot be opened gives nullopt, an empty one an empty string, so a comparison with
// expected text also fails when the file has gone missing.
std::optional<std::string> read_file(const std::string& path)
{
	// Binary, because the test compares the files byte for byte.
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return std::nullopt;
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// Creates the missing parent directories first, since opening a stream does not. The temporary
// stream closes at the end of its statement, so the text is written out before the caller goes on.
void write_file(const std::string& path, const std::string& text)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One combination of choices; the name becomes the test's suffix, so it must be unique and hold
// only letters, digits or underscores.
struct BootCase {
	const char* name;
	int workspaces;
	bool ticked;
	bool keep;
};

class KeptAcrossReboots : public ApplyOnXorg, public ::testing::WithParamInterface<BootCase> {};

TEST_P(KeptAcrossReboots, OnlyWhenTickedAndKept)
{
	const BootCase& c = GetParam();
	// A mode kept at an earlier login, and an autostart entry someone has edited.
	kit::LoginMode login;
	// A 1280 x 1024 mode, unlike the 640 x 480 preset tried below, so that an overwrite shows.
	const std::string keptBefore = "version 1\nmode 108.000 1280 1328 1440 1688 1024 1025 1028 "
								   "1066 +HSync +VSync\n";
	const std::string entryBefore = "[Desktop Entry]\nType=Application\nName=Mine\n"
									"Exec=true\n# edited by hand\n";
	write_file(login.ModePath(), keptBefore);
	write_file(login.AutostartPath(), entryBefore);

	ASSERT_TRUE(StartProgram());
	// Clicks are aimed at positions taken from the model window, so both windows must have the
	// same frame.
	ASSERT_EQ(client->Frame(mainWindow), model->Window()->Frame())
		<< "the window is not where the clicks go";
	ChooseVideoMode(kPreset640x480);
	ChooseMenuItem(model->Window()->workspace_field, c.workspaces);
	if (c.ticked)
		ClickAt(model->Middle(model->Window()->keep_check));
	Window question = Apply();
	ASSERT_NE(question, None);
	ExpectTrialOnScreen();
	// The key pressed below goes to whichever window has the keyboard, so the question must have
	// it first.
	ASSERT_TRUE(eventually([&] { return client->Focus() == question; },
		kit::testing::kXWaitTimeoutMs * 1000LL))
		<< "the question never had the keyboard";
	ASSERT_TRUE(Settle(question));
	input->Key(c.keep ? "Return" : "Escape");
	EXPECT_TRUE(client->WaitUntilGone(question));
	ASSERT_TRUE(Settle());
	EXPECT_EQ(children_of(program->Pid()), std::vector<std::string>{}) << "the trial is over";

	XrandrReport report = read_xrandr();
	if (c.keep) {
		EXPECT_EQ(report.Current().horizontal, k640x480Horizontal) << report.text;
	} else {
		EXPECT_EQ(summarize(report), StartScreen()) << report.text;
	}
	if (c.keep && c.ticked) {
		const std::optional<std::string> kept = read_file(login.ModePath());
		ASSERT_TRUE(kept.has_value());
		// The preset's porches and syncs added up: 640 + 16 + 64 + 120 gives 656, 720, 840, and
		// 480 + 1 + 3 + 16 gives 481, 484, 500. The newlines around it demand a whole line.
		EXPECT_NE(kept->find("\nmode 31.500 640 656 720 840 480 481 484 500 +HSync +VSync\n"),
			std::string::npos)
			<< *kept;
		EXPECT_NE(read_file(login.AutostartPath()), entryBefore);
	} else {
		EXPECT_EQ(read_file(login.ModePath()), keptBefore);
		EXPECT_EQ(read_file(login.AutostartPath()), entryBefore);
	}
}

// All eight combinations of workspace choice, tick and answer; only the two ticked and kept expect
// changed files.
INSTANTIATE_TEST_SUITE_P(PathTickedAnswer, KeptAcrossReboots,
	::testing::Values(BootCase{"CurrentTickedKeep", kCurrentWorkspace, true, true},
		BootCase{"CurrentTickedRevert", kCurrentWorkspace, true, false},
		BootCase{"CurrentKeep", kCurrentWorkspace, false, true},
		BootCase{"CurrentRevert", kCurrentWorkspace, false, false},
		BootCase{"AllTickedKeep", kAllWorkspaces, true, true},
		BootCase{"AllTickedRevert", kAllWorkspaces, true, false},
		BootCase{"AllKeep", kAllWorkspaces, false, true},
		BootCase{"AllRevert", kAllWorkspaces, false, false}),
	[](const ::testing::TestParamInfo<BootCase>& info) { return info.param.name; });

}  // namespace
