#include "ProgramTest.h"

#include <app/TApplication.h>

#include <Button.h>
#include <MenuField.h>
#include <TextControl.h>

#include <ScratchEnvironment.h>
#include <ScreenDriver.h>
#include <XSelectionClient.h>
#include <XvfbEnvironment.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string BinaryPath(const std::string& name)
{
	const char* directory = std::getenv("SCANWRIGHT_BIN_DIR");
	return std::string(directory != nullptr ? directory : SW_BINARY_DIR) + "/" + name;
}

void ProgramTest::SetUp()
{
	// A binary whose tests run the program on a real screen (the randr driver) leaves the
	// screen's state to its own fixture.
	if (std::strcmp(kit::screen_driver().Name(), "virtual") == 0)
		ScratchEnvironment::SetVirtualScreen();
	std::filesystem::remove(ModeListPath());
	// The model in this process reads the same mode list file as the program.
	if (settings == nullptr)
		settings = strdup(ModeListPath().c_str());

	if (displayName.empty())
		displayName = XvfbEnvironment::DisplayName();
	programEnvironment["DISPLAY"] = displayName;
	client = std::make_unique<kit::testing::XClient>(displayName);
	ASSERT_TRUE(client->Connected()) << client->Error();
	input = std::make_unique<kit::testing::XTestInput>(client->Get());
	ASSERT_TRUE(input->Available());
	model = std::make_unique<MainWindowModel>();
}

void ProgramTest::TearDown()
{
	if (program != nullptr && program->Running())
		CloseProgram();
	if (program != nullptr) {
		program->Stop();
		std::string errors = program->StandardError();
		EXPECT_EQ(errors.find("X error"), std::string::npos) << errors;
		// Under the sanitizer builds, the program's own reports end up here.
		for (const char* report : {"Sanitizer", "runtime error:"})
			EXPECT_EQ(errors.find(report), std::string::npos) << errors;
	}
	if (input != nullptr)
		input->MoveTo(1020, 760);
}

bool ProgramTest::StartProgram()
{
	program = std::make_unique<kit::testing::ProgramProcess>(BinaryPath("scanwright"),
		std::vector<std::string>{}, programEnvironment);
	if (!program->Started()) {
		ADD_FAILURE() << program->Error();
		return false;
	}
	mainWindow = client->WaitForWindow("Scanwright", program->Pid());
	if (mainWindow == None) {
		ADD_FAILURE() << "no main window; the program says: " << program->StandardError();
		return false;
	}
	if (!Settle())
		return false;
	// The window is kept on the screen with its frame: the model's controls go where it went.
	model->Window()->MoveTo(client->Frame(mainWindow).LeftTop());
	return true;
}

bool ProgramTest::Settle(Window window)
{
	bool answered = client->Ping(window != None ? window : mainWindow);
	EXPECT_TRUE(answered) << "the window did not answer the ping";
	return answered;
}

std::optional<int> ProgramTest::CloseProgram()
{
	Display* display = client->Get();
	XEvent close{};
	close.xclient.type = ClientMessage;
	close.xclient.window = mainWindow;
	close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	close.xclient.format = 32;
	close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
	XSendEvent(display, mainWindow, False, NoEventMask, &close);
	XSync(display, False);
	return program->Wait(kit::testing::kXWaitTimeoutMs);
}

void ProgramTest::ClickAt(BPoint where)
{
	input->Click(static_cast<int>(std::lround(where.x)), static_cast<int>(std::lround(where.y)));
	// A window manager's click-to-focus grab holds the click until the window manager has
	// handled it, and the ping would not wait for that; a pointer moved on meanwhile would be
	// where the release lands.
	EXPECT_TRUE(client->SyncWithWindowManager()) << "the window manager did not answer";
	Settle();
}

void ProgramTest::ReplaceText(BTextControl* control, const std::string& text)
{
	ClickAt(model->Entry(control));
	input->Key("ctrl+a");
	input->Type(text);
	Settle();
}

void ProgramTest::ChooseMenuItem(BMenuField* field, int steps)
{
	ClickAt(model->Menu(field));
	Window popUp = client->WaitForPopUp(program->Pid());
	ASSERT_NE(popUp, None) << "the menu of \"" << field->Name()
						   << "\" did not open; the "
							  "program says: "
						   << program->StandardError();
	input->Key("Home");
	for (int step = 0; step < steps; step++)
		input->Key("Down");
	input->Key("Return");
	EXPECT_TRUE(client->WaitUntilGone(popUp));
	Settle();
}

void ProgramTest::ChooseVideoMode(int index)
{
	// The walk skips the separator in place of entry 8.
	ChooseMenuItem(model->Window()->video_field, index > 8 ? index - 1 : index);
}

Window ProgramTest::Apply()
{
	BPoint apply = model->Middle(model->Window()->apply_button);
	input->Click(static_cast<int>(std::lround(apply.x)), static_cast<int>(std::lround(apply.y)));
	// The main window is busy once the question is up, so it cannot answer a ping.
	Window question = client->WaitForWindow(kQuestionTitle, program->Pid());
	EXPECT_NE(question, None) << "no question after Apply: " << program->StandardError();
	return question;
}

std::optional<std::string> ProgramTest::CopyModeLine()
{
	ClickAt(model->Entry(model->Window()->mode_line_text));
	input->Key("ctrl+a");
	input->Key("ctrl+c");
	Settle();
	return kit::testing::ReadSelection(displayName, "CLIPBOARD");
}

std::string ProgramTest::ModeListPath() const
{
	// The settings directory that the scratch environment made for this binary and its children.
	return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Scanwright_settings";
}

std::optional<std::string> ProgramTest::ReadModeList() const
{
	std::ifstream file(ModeListPath(), std::ios::binary);
	if (!file)
		return std::nullopt;
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

void ProgramTest::WriteModeList(const std::string& text) const
{
	std::ofstream(ModeListPath(), std::ios::binary) << text;
}

std::string ProgramTest::ScreenReport() const
{
	kit::testing::CommandResult result = kit::testing::RunCommand(BinaryPath("scanwright-screen"),
		{}, {});
	EXPECT_EQ(result.status, 0) << result.error;
	return result.output;
}
