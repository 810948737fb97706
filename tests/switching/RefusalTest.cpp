// A mode the screen refuses gets no question: Apply leaves every workspace and boot-time mode as
// it was, beeps, says why on standard error and in an alert that Enter or Escape dismisses.
#include "ApplyFixture.h"

#include <Alert.h>
#include <ShownAlert.h>
#include <Button.h>
#include <OS.h>
#include <TextControl.h>

#include <string>

namespace {

using namespace kit::testing;

// One refused mode: `key` dismisses the alert, and `reason` is the end of the text expected in it.
struct RefusalCase {
	const char* name;
	bool allWorkspaces;
	// The field typed into after the 1024 x 768 mode, and its text.
	BTextControl* TWindow::*field;
	const char* text;
	uint8 key;
	const char* reason;
};

class Refused : public ApplyFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, GetsAnAlertAndNoQuestion)
{
	const RefusalCase& c = GetParam();
	OpenWindow();
	Edit1024x768();
	// The field is a pointer to member, so one test body can spoil a different field in each case.
	Type(fWindow->*c.field, c.text);
	if (c.allWorkspaces)
		ChooseAllWorkspaces();
	TickKeepAcrossReboots();
	const auto before = ScratchEnvironment::VirtualScreen();
	// Cleared so that a pointer left by an earlier question cannot pass for one made by this
	// click.
	modal_window = nullptr;
	const int32 beeps = BeepCount();

	::testing::internal::CaptureStderr();
	// Clicked directly, because the fixture's Apply() waits for a question and records a failure
	// when none comes.
	ClickView(fWindow->apply_button);
	BAlert* alert = shown_alert();
	// The capture is ended on this path too: GoogleTest allows one stderr capture at a time, and
	// the next case starts its own.
	if (alert == nullptr) {
		::testing::internal::GetCapturedStderr();
		return;
	}
	EXPECT_EQ(modal_window, nullptr) << "a question was made";
	EXPECT_FALSE(global_modal_up.load());
	EXPECT_EQ(BeepCount(), beeps + 1);
	const std::string text = std::string("This mode cannot be shown: ") + c.reason;
	alert->Lock();
	EXPECT_STREQ(alert->Title(), "Scanwright");
	EXPECT_EQ(alert_text(alert), text);
	EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
	EXPECT_EQ(alert->Feel(), B_MODAL_APP_WINDOW_FEEL);
	alert->Unlock();
	ASSERT_TRUE(WaitIdle(alert));
	RenderToPng(alert, OutputPath(std::string("refusal-") + c.name + ".png"));

	PressKey(alert, c.key);
	WaitForApply();
	// The whole output is compared, so any further line on standard error fails the test as well.
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Scanwright: " + text + "\n");
	EXPECT_EQ(modal_window, nullptr);

	const auto after = ScratchEnvironment::VirtualScreen();
	EXPECT_EQ(after.active, before.active);
	// Stops here on a mismatch, since the loop indexes both lists with the same i.
	ASSERT_EQ(after.workspaces.size(), before.workspaces.size());
	for (size_t i = 0; i < after.workspaces.size(); i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(after.workspaces[i].current, before.workspaces[i].current);
		// Holds although "Keep across reboots" was ticked before Apply.
		EXPECT_FALSE(after.workspaces[i].bootSet);
	}
}

// The porch cases start from the 1024 x 768 mode: a front porch of -16 puts the sync start at
// 1008, inside the visible width, and a vertical back porch of -40 makes the total 768 + 1 + 3 -
// 40 = 732, less than 768.
INSTANTIATE_TEST_SUITE_P(Modes, Refused,
	::testing::Values(RefusalCase{"ZeroClockEnter", false, &TWindow::clock_text, "0", B_ENTER,
						  "the pixel clock is 0"},
		RefusalCase{"ZeroClockAllWorkspacesEscape", true, &TWindow::clock_text, "0", B_ESCAPE,
			"the pixel clock is 0"},
		RefusalCase{"NegativeFrontPorchEscape", false, &TWindow::sh2_text, "-16", B_ESCAPE,
			"the horizontal front porch is negative"},
		RefusalCase{"NegativeVerticalBackPorchAllWorkspacesEnter", true, &TWindow::sv1_text, "-40",
			B_ENTER, "the vertical total is smaller than the visible height"}),
	[](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
