#include "ApplyFixture.h"

#include <OS.h>

using namespace kit::testing;

namespace {

constexpr bigtime_t kQuestionTimeout = 10000000;

}  // namespace

display_mode applied_1024x768()
{
	return applied_mode({78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800,
		B_POSITIVE_HSYNC | B_POSITIVE_VSYNC});
}

void ApplyFixture::TearDown()
{
	// A test that failed before answering leaves Apply waiting: answer for it.
	if (global_modal_up.load())
		modal_window->PostMessage(MSG_REVERT_MODE);
	MainWindowFixture::TearDown();
	global_modal_up = false;
}

void ApplyFixture::OpenWindow(int32 workspaces, int32 active, const display_mode& mode)
{
	VirtualScreenSetup setup;
	setup.workspaces = workspaces;
	setup.active = active;
	setup.mode = mode;
	// An empty mode list: the catalogue holds "Current" and the presets.
	WriteSettings("");
	Open(setup);
}

void ApplyFixture::Edit1024x768()
{
	Type(fWindow->xres_text, "1024");
	Type(fWindow->sh1_text, "176");
	Type(fWindow->sh2_text, "16");
	Type(fWindow->hsync_text, "96");
	Type(fWindow->yres_text, "768");
	Type(fWindow->sv1_text, "28");
	Type(fWindow->sv2_text, "1");
	Type(fWindow->vsync_text, "3");
	Type(fWindow->clock_text, "78.750");
}

TModalWindow* ApplyFixture::Apply()
{
	ClickView(fWindow->apply_button);
	const bigtime_t deadline = system_time() + kQuestionTimeout;
	while (!global_modal_up.load()) {
		if (system_time() > deadline) {
			ADD_FAILURE() << "Apply asked nothing";
			return nullptr;
		}
		snooze(1000);
	}
	// The question is set before it is shown; it cannot go away before it is answered.
	TModalWindow* question = modal_window;
	while (question->IsHidden()) {
		if (system_time() > deadline) {
			ADD_FAILURE() << "the question was never shown";
			return nullptr;
		}
		snooze(1000);
	}
	questionFrame = question->Frame();
	EXPECT_TRUE(WaitIdle(question));
	return question;
}

std::string ApplyFixture::Pulse(TModalWindow* question)
{
	// Read under the lock the pulse took: the Revert it may have sent is not handled yet, so
	// the question still stands.
	question->Lock();
	question->modal_view->Pulse();
	std::string line = text2->Text();
	question->Unlock();
	return line;
}

void ApplyFixture::WaitForApply(bigtime_t timeout)
{
	ASSERT_TRUE(WaitIdle(fWindow, timeout));
	EXPECT_FALSE(global_modal_up.load());
}
