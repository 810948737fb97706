// A fresh catalogue for each test: no `timings` yet, `settings` naming a file in a directory of
// the test's own, and the virtual screen showing a known mode.
#pragma once

#include "TestDirectory.h"

#include "app/TApplication.h"
#include "catalogue/LoadedFile.h"
#include "catalogue/VideoMode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// 1024 x 768 at 75 Hz with its sync from 1040 to 1136 of 1312 and from 769 to 772 of 800.
inline display_mode screen_mode_1024x768()
{
	return applied_mode({78750, 1024, 1040, 1136, 1312, 768, 769, 772, 800,
		B_POSITIVE_HSYNC | B_POSITIVE_VSYNC});
}

class CatalogueFixture : public ::testing::Test {
protected:
	void SetUp() override
	{
		reset_catalogue();
		fSettings = fDirectory.File("Scanwright_settings");
		settings = fSettings.data();
		VirtualScreenSetup setup;
		setup.mode = screen_mode_1024x768();
		ScratchEnvironment::SetVirtualScreen(setup);
	}

	void TearDown() override
	{
		settings = nullptr;
		reset_catalogue();
	}

	static void reset_catalogue()
	{
		delete[] timings;
		timings = nullptr;
		video_modes = 0;
		catalogue::loaded_file = {};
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

	// Runs `action` and returns what it wrote to standard error.
	template <typename Action>
	static std::string StderrOf(Action action)
	{
		::testing::internal::CaptureStderr();
		action();
		return ::testing::internal::GetCapturedStderr();
	}

	TestDirectory fDirectory;
	std::string fSettings;
};
