// Private directories and the virtual screen for a test binary.
//
// Install() makes a private temporary directory (mode 0700) holding XDG_RUNTIME_DIR, HOME and
// XDG_CONFIG_HOME (HOME/.config), sets SCANWRIGHT_SCREEN=virtual and unsets
// SCANWRIGHT_WORKSPACES; the directory is removed when the tests are over. The runtime directory
// and the screen driver are chosen once per process, at their first use, so Install() must come
// before any kit call:
//   - in a test folder with GoogleTest's main, once at namespace scope in one of its files:
//       static ScratchEnvironment* const scratch = ScratchEnvironment::Install();
//   - in a test folder with its own main.cpp, first thing in main:
//       ScratchEnvironment::Install();
// Child processes (a forked child, the program or scanwright-screen started by a test) inherit
// the environment and so see the same screen and settings.
//
// SetVirtualScreen() puts the virtual screen into a given state through the driver, and
// VirtualScreen() reads it back, boot-time modes included.
#pragma once

#include <GraphicsDefs.h>
#include <headless/VirtualScreenDriver.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// A mode as Apply leaves it at 32 bits per pixel: `timing`, B_RGBA32, the virtual size of the
// visible one, flags 15.
display_mode applied_mode(const display_timing& timing);
// 800x600 at 75 Hz so: 49.5 MHz, 800 816 896 1056, 600 601 604 625, positive syncs.
display_mode scratch_mode_800x600();

// GoogleTest prints a display_mode as its sixteen fields in record order.
void PrintTo(const display_mode& mode, std::ostream* out);

struct VirtualScreenSetup {
	int32 workspaces = 4;
	// Every workspace's current mode.
	display_mode mode = scratch_mode_800x600();
	int32 active = 0;
	// Every workspace's boot-time mode; none leaves the VESA default (never made).
	std::optional<display_mode> bootMode;
};

class ScratchEnvironment : public ::testing::Environment {
public:
	// Sets the environment up at once and registers it with GoogleTest, which tears it down.
	// Once per process.
	static ScratchEnvironment* Install();

	~ScratchEnvironment() override;
	void TearDown() override;

	const std::string& Directory() const { return fDirectory; }
	const std::string& RuntimeDirectory() const { return fRuntimeDirectory; }
	const std::string& HomeDirectory() const { return fHomeDirectory; }
	const std::string& ConfigDirectory() const { return fConfigDirectory; }

	// The process's screen driver, which Install() made the virtual one.
	static kit::VirtualScreenDriver& VirtualScreenDriver();
	// Replaces the whole virtual screen, boot-time modes included (a test failure if refused).
	static void SetVirtualScreen(const VirtualScreenSetup& setup = {});
	static kit::VirtualScreenDriver::Snapshot VirtualScreen();

private:
	ScratchEnvironment();
	void Remove();

	std::string fDirectory;
	std::string fRuntimeDirectory;
	std::string fHomeDirectory;
	std::string fConfigDirectory;
	pid_t fOwner = 0;
};
