// A main window built on the virtual screen with no mode list file, shown on the headless
// display; the catalogue and the countdown start afresh for each test.
#pragma once

#include "app/TApplication.h"
#include "app/TWindow.h"
#include "catalogue/LoadedFile.h"
#include "catalogue/VideoMode.h"
#include "editor/Countdown.h"

#include <KitTesting.h>
#include <ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

extern ScratchEnvironment* const scratch;

class MainWindowFixture : public ::testing::Test {
protected:
	void SetUp() override
	{
		ResetCatalogue();
		calc = 0;
		fSettings = scratch->ConfigDirectory() + "/Scanwright_settings";
		unlink(fSettings.c_str());
		settings = fSettings.data();
	}

	void TearDown() override
	{
		if (fWindow != nullptr) {
			fWindow->Lock();
			fWindow->Quit();
		}
		settings = nullptr;
		ResetCatalogue();
	}

	static void ResetCatalogue()
	{
		delete[] timings;
		timings = nullptr;
		video_modes = 0;
		catalogue::loaded_file = {};
	}

	TWindow& Open(const VirtualScreenSetup& screen = {})
	{
		ScratchEnvironment::SetVirtualScreen(screen);
		fWindow = new TWindow(_window_size);
		fWindow->Show();
		EXPECT_TRUE(kit::testing::WaitIdle(fWindow));
		return *fWindow;
	}

	// Reads the window's state with the window locked, as its own thread would.
	template<typename Read>
	auto Locked(Read read)
	{
		fWindow->Lock();
		auto value = read(*fWindow);
		fWindow->Unlock();
		return value;
	}

	std::string fSettings;
	TWindow* fWindow = nullptr;
};
