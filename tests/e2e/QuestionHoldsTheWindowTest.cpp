// While the question waits, the main window takes nothing a person sends it, and nothing of it
// takes effect after the answer; a double click on Apply asks once.
#include "ProgramTest.h"

#include <XBellCounter.h>

#include <Button.h>
#include <MenuField.h>
#include <Slider.h>
#include <TextControl.h>

#include <cmath>

namespace {

// Its question lies clear of the main window.
constexpr int kPreset1024x768 = 4;
// How long a second question would take at most to come up after the first has gone.
constexpr int kSecondQuestionMs = 2000;

}  // namespace

class QuestionHoldsTheWindowTest : public ProgramTest {
protected:
	void Click(BPoint where, unsigned int button = Button1)
	{
		input->Click(static_cast<int>(std::lround(where.x)), static_cast<int>(std::lround(where.y)),
			button);
	}

	// The window manager's close button, as the window manager sends it: with the time of the
	// click.
	void SendClose(Window window)
	{
		Display* display = client->Get();
		XEvent close{};
		close.xclient.type = ClientMessage;
		close.xclient.window = window;
		close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
		close.xclient.format = 32;
		close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW",
			False));
		close.xclient.data.l[1] = static_cast<long>(client->ServerTime());
		XSendEvent(display, window, False, NoEventMask, &close);
		XSync(display, False);
	}
};

TEST_F(QuestionHoldsTheWindowTest, NothingSentToTheMainWindowMeanwhileTakesEffect)
{
	kit::testing::XBellCounter bells(displayName);
	ASSERT_TRUE(bells.Available());
	ASSERT_TRUE(StartProgram());
	ChooseVideoMode(kPreset1024x768);
	const std::optional<std::string> line = CopyModeLine();
	ASSERT_TRUE(line.has_value());
	TWindow* window = model->Window();
	ClickAt(model->Entry(window->xres_text));  // the keyboard goes to the field

	Window question = Apply();
	ASSERT_NE(question, None);
	ASSERT_TRUE(Settle(question));
	const int before = bells.Count();
	Click(model->Middle(window->save_button));
	Click(model->Menu(window->video_field));
	Click(model->Middle(window->xres_slider), Button5);
	ASSERT_TRUE(Settle(question));
	EXPECT_EQ(bells.Count(), before + 2) << "a beep for each click, none for the wheel";

	// Keys typed into the main window's field and its close button wait on its connection.
	XSetInputFocus(client->Get(), mainWindow, RevertToParent, CurrentTime);
	input->Type("9");
	SendClose(mainWindow);
	XSetInputFocus(client->Get(), question, RevertToParent, CurrentTime);
	input->Key("Escape");
	ASSERT_TRUE(client->WaitUntilGone(question));
	ASSERT_TRUE(Settle());

	EXPECT_TRUE(program->Running()) << "the close request was carried out";
	EXPECT_TRUE(client->PopUps(program->Pid()).empty()) << "a menu opened";
	EXPECT_EQ(client->FindWindow(kQuestionTitle, program->Pid()), None) << "Apply again";
	EXPECT_FALSE(ReadModeList().has_value()) << "a mode was saved";
	EXPECT_EQ(CopyModeLine(), line) << "the typed key or the wheel changed the mode";
}

TEST_F(QuestionHoldsTheWindowTest, ADoubleClickOnApplyAsksOnce)
{
	ASSERT_TRUE(StartProgram());
	ChooseVideoMode(kPreset1024x768);
	const BPoint apply = model->Middle(model->Window()->apply_button);
	Click(apply);
	Click(apply);
	Window question = client->WaitForWindow(kQuestionTitle, program->Pid());
	ASSERT_NE(question, None);
	input->Key("Escape");
	ASSERT_TRUE(client->WaitUntilGone(question));
	EXPECT_EQ(client->WaitForWindow(kQuestionTitle, program->Pid(), kSecondQuestionMs), None)
		<< "the second click asked again";
	ASSERT_TRUE(Settle());
}
