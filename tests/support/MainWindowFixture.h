// A main window built on the virtual screen, shown on the headless display, with `settings`
// naming the mode list file in the scratch settings directory (no file at the start); the
// catalogue and the countdown start afresh for each test. The test folder installs the
// ScratchEnvironment.
#pragma once

#include "app/TApplication.h"
#include "app/TWindow.h"
#include "catalogue/LoadedFile.h"
#include "catalogue/VideoMode.h"
#include "editor/Countdown.h"

#include <Button.h>
#include <KitTesting.h>
#include <MenuField.h>
#include <ScratchEnvironment.h>
#include <StringView.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

class MainWindowFixture : public ::testing::Test {
protected:
	void SetUp() override
	{
		ResetCatalogue();
		calc = 0;
		fSettings = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Scanwright_settings";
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

	// Quits the window and forgets the catalogue, for a test that opens several in turn.
	void Close()
	{
		fWindow->Lock();
		fWindow->Quit();
		fWindow = nullptr;
		ResetCatalogue();
		calc = 0;
	}

	void WriteSettings(const std::string& content)
	{
		std::ofstream(fSettings, std::ios::binary | std::ios::trunc) << content;
	}

	std::optional<std::string> ReadSettings() const
	{
		std::ifstream in(fSettings, std::ios::binary);
		if (!in)
			return std::nullopt;
		return std::string(std::istreambuf_iterator<char>(in), {});
	}

	// Replaces a field's text as a person does: a click into its text, select all, then the
	// new text typed (or the old one erased).
	void Type(BTextControl* field, const char* text)
	{
		const BPoint inside = Locked([field](TWindow&) {
			const BRect bounds = field->Bounds();
			return BPoint((field->Divider() + bounds.right) / 2, bounds.Height() / 2);
		});
		kit::testing::ClickView(field, inside);
		kit::testing::PressKey(fWindow, 'a', B_CONTROL_KEY);
		if (*text == '\0')
			kit::testing::PressKey(fWindow, B_BACKSPACE);
		else
			kit::testing::TypeText(fWindow, text);
		EXPECT_TRUE(kit::testing::WaitIdle(fWindow));
	}

	void Click(BView* view)
	{
		kit::testing::ClickView(view);
		EXPECT_TRUE(kit::testing::WaitIdle(fWindow));
	}

	void Choose(BMenuField* field, int32 index)
	{
		EXPECT_TRUE(kit::testing::ChooseMenuItem(field, index));
		EXPECT_TRUE(kit::testing::WaitIdle(fWindow));
	}

	void ChooseMode(int32 index) { Choose(fWindow->video_field, index); }

	// The nine edit texts: clock, X, Y, SH1, SH2, HSync, SV1, SV2, VSync.
	std::vector<std::string> EditTexts()
	{
		return Locked([](TWindow& w) {
			std::vector<std::string> texts;
			for (const BTextControl* text : {w.clock_text, w.xres_text, w.yres_text, w.sh1_text,
					 w.sh2_text, w.hsync_text, w.sv1_text, w.sv2_text, w.vsync_text})
				texts.emplace_back(text->Text());
			return texts;
		});
	}

	std::string Text(const BTextControl* field)
	{
		return Locked([field](TWindow&) { return std::string(field->Text()); });
	}

	std::string Text(const BStringView* view)
	{
		return Locked([view](TWindow&) { return std::string(view->Text()); });
	}

	std::string SaveLabel()
	{
		return Locked([](TWindow& w) { return std::string(w.save_button->Label()); });
	}

	// Reads the window's state with the window locked, as its own thread would.
	template <typename Read>
	std::invoke_result_t<Read, TWindow&> Locked(Read read)
	{
		fWindow->Lock();
		auto value = read(*fWindow);
		fWindow->Unlock();
		return value;
	}

	std::string fSettings;
	TWindow* fWindow = nullptr;
};
