// The main window on a virtual screen of 800 x 600 workspaces, the second one active, and the
// ways a person applies the mode and answers the question that follows.
#pragma once

#include "switching/TModalWindow.h"

#include <CheckBox.h>
#include <MainWindowFixture.h>

#include <string>

// 1024 x 768 at 75 Hz as Apply makes it from the fields ApplyFixture::Edit1024x768 types.
display_mode applied_1024x768();

class ApplyFixture : public MainWindowFixture {
protected:
	static constexpr int32 kStartingWorkspace = 1;

	void TearDown() override;

	// Makes a new screen, every workspace showing `mode`, and opens the main window on it.
	void OpenWindow(int32 workspaces = 4, int32 active = kStartingWorkspace,
		const display_mode& mode = scratch_mode_800x600());

	void Edit1024x768();
	void ChooseAllWorkspaces() { Choose(fWindow->workspace_field, 1); }
	void TickKeepAcrossReboots() { Click(fWindow->keep_check); }

	// Clicks Apply and waits until the question shows; null (and a failure) when none came.
	TModalWindow* Apply();
	// Stops the question's clock, so that the test takes the countdown's steps itself.
	void StopClock(TModalWindow* question) { question->SetPulseRate(0); }
	// One countdown step of the question, which is still waiting; returns the line it shows.
	std::string Pulse(TModalWindow* question);
	// Waits until Apply has acted on the answer and quit the question.
	void WaitForApply(bigtime_t timeout = kit::testing::kIdleTimeout);

	BRect questionFrame;
};
