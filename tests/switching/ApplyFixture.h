// A shown main window on a virtual screen of four 800 x 600 workspaces, the second one active,
// and the ways a person edits it, applies the mode and answers the question that follows.
#pragma once

#include "app/TApplication.h"
#include "app/TWindow.h"
#include "catalogue/VideoMode.h"
#include "switching/TModalWindow.h"

#include <KitTesting.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// 1024 x 768 at 75 Hz as Apply makes it from the fields ApplyFixture::Edit1024x768 types.
display_mode applied_1024x768();

class ApplyFixture : public ::testing::Test {
protected:
	static constexpr int32 kStartingWorkspace = 1;

	void SetUp() override;
	void TearDown() override;

	// Makes a new screen, every workspace showing `mode`, and opens the main window on it.
	void OpenWindow(int32 workspaces = 4, int32 active = kStartingWorkspace,
		const display_mode& mode = scratch_mode_800x600());

	// Replaces a field's text by typing, as a person would.
	void Type(BTextControl* field, const char* text);
	void Edit1024x768();
	void ChooseAllWorkspaces();
	void TickKeepAcrossReboots();

	// Clicks Apply and waits until the question shows; null (and a failure) when none came.
	TModalWindow* Apply();
	// Stops the question's clock, so that the test takes the countdown's steps itself.
	void StopClock(TModalWindow* question);
	// One countdown step of the question, which is still waiting; returns the line it shows.
	std::string Pulse(TModalWindow* question);
	// Waits until Apply has acted on the answer and quit the question.
	void WaitForApply(bigtime_t timeout = kit::testing::kIdleTimeout);

	std::vector<kit::VirtualScreenDriver::Workspace> Workspaces();

	TWindow* window = nullptr;
	BRect questionFrame;

private:
	std::string fSettings;
};
