#include "ApplyFixture.h"

#include <Button.h>
#include <CheckBox.h>
#include <MenuField.h>
#include <OS.h>
#include <StringView.h>
#include <TextControl.h>

#include <fstream>

using namespace kit::testing;

namespace {

constexpr bigtime_t kQuestionTimeout = 10000000;

}  // namespace

display_mode applied_1024x768()
{
	display_mode mode;
	mode.timing = {78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800,
		B_POSITIVE_HSYNC | B_POSITIVE_VSYNC};
	mode.space = B_RGBA32;
	mode.virtual_width = 1024;
	mode.virtual_height = 768;
	mode.flags = B_SCROLL | B_8_BIT_DAC | B_HARDWARE_CURSOR | B_PARALLEL_ACCESS;
	return mode;
}

void ApplyFixture::SetUp()
{
	// An empty mode list: the catalogue holds "Current" and the presets.
	fSettings = std::string(getenv("XDG_CONFIG_HOME")) + "/Scanwright_settings";
	std::ofstream(fSettings, std::ios::trunc);
	settings = fSettings.data();
}

void ApplyFixture::TearDown()
{
	if (window != nullptr) {
		// A test that failed before answering leaves Apply waiting: answer for it.
		if (global_modal_up.load())
			modal_window->PostMessage(MSG_REVERT_MODE);
		if (window->Lock())
			window->Quit();
	}
	global_modal_up = false;
	settings = nullptr;
}

void ApplyFixture::OpenWindow(int32 workspaces, int32 active, const display_mode& mode)
{
	VirtualScreenSetup setup;
	setup.workspaces = workspaces;
	setup.active = active;
	setup.mode = mode;
	ScratchEnvironment::SetVirtualScreen(setup);
	window = new TWindow(_window_size);
	window->Show();
	ASSERT_TRUE(WaitIdle(window));
}

void ApplyFixture::Type(BTextControl* field, const char* text)
{
	ClickView(field);
	PressKey(window, 'a', B_CONTROL_KEY);
	TypeText(window, text);
	ASSERT_TRUE(WaitIdle(window));
}

void ApplyFixture::Edit1024x768()
{
	Type(window->xres_text, "1024");
	Type(window->sh1_text, "176");
	Type(window->sh2_text, "16");
	Type(window->hsync_text, "96");
	Type(window->yres_text, "768");
	Type(window->sv1_text, "28");
	Type(window->sv2_text, "1");
	Type(window->vsync_text, "3");
	Type(window->clock_text, "78.750");
}

void ApplyFixture::ChooseAllWorkspaces()
{
	ASSERT_TRUE(ChooseMenuItem(window->workspace_field, 1));
	ASSERT_TRUE(WaitIdle(window));
}

void ApplyFixture::TickKeepAcrossReboots()
{
	ClickView(window->keep_check);
	ASSERT_TRUE(WaitIdle(window));
}

TModalWindow* ApplyFixture::Apply()
{
	ClickView(window->apply_button);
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

void ApplyFixture::StopClock(TModalWindow* question)
{
	question->SetPulseRate(0);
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
	ASSERT_TRUE(WaitIdle(window, timeout));
	EXPECT_FALSE(global_modal_up.load());
}

std::vector<kit::VirtualScreenDriver::Workspace> ApplyFixture::Workspaces()
{
	return ScratchEnvironment::VirtualScreen().workspaces;
}
