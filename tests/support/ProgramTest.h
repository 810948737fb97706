// The end-to-end tests' world: the real scanwright binary on a test X server (the binary's
// private Xvfb unless a test names another), with private settings and runtime directories and,
// when the test binary's screen driver is the virtual one, the virtual screen at 800x600 on four
// workspaces; acted on with XTest as a person would and checked from outside (files, attributes,
// the screen, the clipboard, the pixels on the screen).
#pragma once

// GoogleTest goes before Xlib, whose macros (None, Bool) would otherwise rename its types.
#include <gtest/gtest.h>

#include "MainWindowModel.h"

#include <ProgramProcess.h>
#include <XClient.h>
#include <XTestInput.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class BMenuField;
class BTextControl;

// The program's binaries: SCANWRIGHT_BIN_DIR names the build directory.
std::string BinaryPath(const std::string& name);

// The title of the window that asks whether to keep a mode.
inline constexpr const char* kQuestionTitle = "Scanwright ModalWindow";

class ProgramTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// Starts the program and waits until its main window is up and has drawn itself, then puts
	// the model where the window is (the kit keeps it on the screen with its frame); false
	// (with a failure) when it does not come up.
	bool StartProgram();
	// Waits until `window` (the main window when None) has handled all input sent so far.
	bool Settle(Window window = None);
	// Asks the program's main window to close, as Ctrl+W does, and waits for the program to
	// end; its exit status.
	std::optional<int> CloseProgram();

	// A person's actions on the main window, each settled before it returns.
	void ClickAt(BPoint where);
	void ReplaceText(BTextControl* control, const std::string& text);
	// Opens the menu of `field` and chooses its item `steps` keyboard steps below the first.
	void ChooseMenuItem(BMenuField* field, int steps);
	// Opens the Video Mode menu and chooses catalogue entry `index` with the keyboard.
	void ChooseVideoMode(int index);
	// Presses Apply and waits for the question; the question's window (None, with a failure,
	// when none comes). The main window is busy until the question is answered, so the click is
	// not settled.
	Window Apply();
	// Selects the mode line and copies it; the CLIPBOARD's text as another client reads it.
	std::optional<std::string> CopyModeLine();

	std::string ModeListPath() const;
	// The mode list file's bytes, or nothing when it does not exist.
	std::optional<std::string> ReadModeList() const;
	void WriteModeList(const std::string& text) const;
	// What scanwright-screen prints for the virtual screen.
	std::string ScreenReport() const;

	// The X display the program and the test client use: the binary's Xvfb unless a test sets
	// another before SetUp.
	std::string displayName;
	std::unique_ptr<MainWindowModel> model;
	std::unique_ptr<kit::testing::XClient> client;
	std::unique_ptr<kit::testing::XTestInput> input;
	std::unique_ptr<kit::testing::ProgramProcess> program;
	Window mainWindow = None;
	std::map<std::string, std::string> programEnvironment = {{"SCANWRIGHT_DISPLAY", "x11"}};
};
