// Scanwright in a Wayland session: "Current" is the session's mode as Xwayland gives it, and
// Apply says that the compositor sets the modes there, and changes nothing. Checked from outside:
// the clipboard, xrandr, the windows on the screen, the files the program leaves.
#include <ProgramTest.h>

#include <SwaySession.h>
#include <XSelectionClient.h>
#include <XrandrReport.h>

#include <OS.h>
#include <Button.h>
#include <TextControl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
// After GoogleTest: Xlib's headers define None.
#include <x11/LoginMode.h>

namespace {

// The mode line of the main window for xrandr's current mode: "1024x768" 63.50 1024 1072 ...
std::string mode_line_of(const XrandrMode& mode)
{
	double clock = 0;
	unsigned h[4] = {};
	unsigned v[4] = {};
	if (sscanf(mode.summary.c_str(), "%lfMHz", &clock) != 1
		|| sscanf(mode.horizontal.c_str(), "width %u start %u end %u total %u", &h[0], &h[1], &h[2],
			   &h[3])
			!= 4
		|| sscanf(mode.vertical.c_str(), "height %u start %u end %u total %u", &v[0], &v[1], &v[2],
			   &v[3])
			!= 4) {
		ADD_FAILURE() << "cannot read xrandr's mode " << mode.name;
		return {};
	}
	char line[160];
	snprintf(line, sizeof line, "\"%ux%u\" %.2f %u %u %u %u %u %u %u %u", h[0], v[0], clock, h[0],
		h[1], h[2], h[3], v[0], v[1], v[2], v[3]);
	// The window's line names the flags unless they are those of a progressive mode with
	// positive syncs.
	std::istringstream words(mode.summary);
	std::string word;
	std::string flags;
	words >> word;  // the clock
	while (words >> word) {
		if (word == "+HSync" || word == "-HSync" || word == "+VSync" || word == "-VSync"
			|| word == "Interlace" || word == "DoubleScan")
			flags += " " + word;
	}
	return flags == " +HSync +VSync" ? line : line + flags;
}

}  // namespace

class WaylandSession : public ProgramTest {
protected:
	void SetUp() override
	{
		displayName = SwaySession::Display();
		ProgramTest::SetUp();
		ASSERT_TRUE(StartProgram());
		// The compositor places the window where it likes, after it has mapped it: the model
		// follows, so that the clicks meant for its controls land on the program's.
		BRect placed = SwaySession::WaitUntilPlaced(*client, mainWindow);
		ASSERT_TRUE(placed.IsValid()) << "the compositor did not place and focus the window";
		model->Window()->Lock();
		model->Window()->MoveTo(placed.left, placed.top);
		model->Window()->Unlock();
		before = read_xrandr();
		ASSERT_EQ(before.width, 1024u) << before.text;
		ASSERT_EQ(before.height, 768u) << before.text;
	}

	void TearDown() override
	{
		ProgramTest::TearDown();
		XrandrReport after = read_xrandr();
		EXPECT_EQ(summarize(after), summarize(before)) << after.text;
		EXPECT_TRUE(after.Named("scanwright-").empty()) << after.text;
		EXPECT_FALSE(std::filesystem::exists(kit::LoginMode().ModePath()));
	}

	// The program's other window titled "Scanwright" (its alert), or None after the timeout.
	Window WaitForAlert()
	{
		bigtime_t deadline = system_time() + kit::testing::kXWaitTimeoutMs * 1000LL;
		do {
			for (Window window : client->Stacking()) {
				std::vector<long> pid = client->Property32(window, "_NET_WM_PID");
				if (window != mainWindow && client->Title(window) == "Scanwright" && pid.size() == 1
					&& pid[0] == program->Pid())
					return window;
			}
			snooze(20'000);
		} while (system_time() < deadline);
		return None;
	}

	XrandrReport before;
};

TEST_F(WaylandSession, CurrentIsTheSessionsMode)
{
	ClickAt(model->Entry(model->Window()->mode_line_text));
	input->Key("ctrl+a");
	input->Key("ctrl+c");
	Settle();
	std::optional<std::string> copied = kit::testing::ReadSelection(displayName, "CLIPBOARD");
	ASSERT_TRUE(copied.has_value()) << "nothing was copied";
	EXPECT_EQ(*copied, mode_line_of(before.Current())) << before.text;
}

// Apply of a preset says why it cannot be: the alert instead of the question, its reason on
// standard error too; OK ends it, and the screen never changed (checked in TearDown).
TEST_F(WaylandSession, ApplyShowsTheRefusalAndChangesNothing)
{
	constexpr int kPreset640x480 = 2;
	ChooseVideoMode(kPreset640x480);
	BPoint apply = model->Middle(model->Window()->apply_button);
	input->Click(static_cast<int>(std::lround(apply.x)), static_cast<int>(std::lround(apply.y)));
	Window alert = WaitForAlert();
	ASSERT_NE(alert, None) << "no alert after Apply: " << program->StandardError();
	EXPECT_EQ(client->FindWindow(kQuestionTitle, program->Pid()), None);
	EXPECT_NE(program->StandardError().find("This mode cannot be shown: this is a Wayland "
											"session: the compositor sets the screen's modes, and "
											"no Wayland interface takes exact "
											"timings"),
		std::string::npos)
		<< program->StandardError();
	XrandrReport during = read_xrandr();
	EXPECT_EQ(summarize(during), summarize(before)) << during.text;

	ASSERT_TRUE(Settle(alert));
	input->Key("Return");
	EXPECT_TRUE(client->WaitUntilGone(alert)) << "OK did not end the alert";
	EXPECT_TRUE(Settle());
}
