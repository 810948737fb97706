// Apply puts the edited mode on the (virtual) screen and asks whether to keep it: answered by
// keyboard it stays, left alone it goes back by itself.
#include "ProgramTest.h"

namespace {

constexpr int kPreset640x480 = 2;
constexpr int kPreset1024x768 = 4;

// Cuts one workspace's section out of the report, from its heading to the next heading or the end.
// A missing workspace gives an empty string, in which the tests' searches find nothing and so
// fail.
std::string Workspace(const std::string& report, int index)
{
	std::string start = "workspace " + std::to_string(index);
	size_t from = report.find(start);
	if (from == std::string::npos)
		return {};
	size_t to = report.find("workspace ", from + start.size());
	return report.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace

class ApplyTest : public ProgramTest {
protected:
	// The mode on the screen before Apply. Its rates follow from its timings: 49500 kHz / 1056 is
	// 46.88 kHz, and that over 625 lines is 75 Hz.
	const std::string kCurrent800x600 = "  current: \"800x600\" 49.500 800 816 896 1056 600 601 "
										"604 625 +HSync +VSync (46.88 kHz, 75.00 Hz, B_RGBA32)\n";
};

TEST_F(ApplyTest, KeepChosenWithTheKeyboardKeepsTheMode)
{
	ASSERT_TRUE(StartProgram());
	ChooseVideoMode(kPreset640x480);
	Window question = Apply();
	ASSERT_NE(question, None);
	EXPECT_EQ(client->TransientFor(question), mainWindow);
	// This frame has its middle at (320, 240), the middle of 640x480; centred for the former
	// 800x600 it would start at x = 250.
	EXPECT_EQ(client->Frame(question), BRect(170, 190, 470, 290))
		<< "centred on the screen in its new 640x480 mode, to the nearest pixel";
	ASSERT_TRUE(Settle(question));
	EXPECT_EQ(client->Focus(), question);
	// The question cannot be closed, only answered.
	input->Key("alt+w");
	// Let the program handle the shortcut first: checked at once, the window could still be mapped
	// although it was about to close.
	ASSERT_TRUE(Settle(question));
	EXPECT_TRUE(client->IsMapped(question));

	input->Key("Return");
	EXPECT_TRUE(client->WaitUntilGone(question));
	ASSERT_TRUE(Settle());
	EXPECT_EQ(client->Focus(), mainWindow) << "the keyboard goes back to the main window";
	std::string report = ScreenReport();
	EXPECT_NE(Workspace(report, 0).find("current: \"640x480\" 31.500 640 656 720 840 480 481 484 "
										"500 +HSync +VSync (37.50 kHz, 75.00 Hz, B_RGBA32)\n"),
		std::string::npos)
		<< report;
	EXPECT_NE(Workspace(report, 1).find(kCurrent800x600), std::string::npos) << report;
}

TEST_F(ApplyTest, QuestionLeftAloneGoesBackToThePreviousMode)
{
	ASSERT_TRUE(StartProgram());
	ChooseVideoMode(kPreset1024x768);
	Window question = Apply();
	ASSERT_NE(question, None);
	// Read while the question is still open: without this check, a mode that was never set would
	// pass the final one too.
	EXPECT_NE(Workspace(ScreenReport(), 0).find("current: \"1024x768\" 78.720 "), std::string::npos)
		<< "the mode is on the screen while the question waits";

	EXPECT_TRUE(client->WaitUntilGone(question)) << "the countdown did not answer";
	ASSERT_TRUE(Settle());
	EXPECT_NE(Workspace(ScreenReport(), 0).find(kCurrent800x600), std::string::npos);
}
