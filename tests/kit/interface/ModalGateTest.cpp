// While a modal window of modal-all or modal-app feel is shown, the other windows take no input,
// and input that waited for them meanwhile never takes effect; the modal window itself works as
// usual.
#include "TestWindow.h"

#include "../application/Latch.h"

#include <Button.h>
#include <CheckBox.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace kit::testing;

constexpr uint32 kPressed = 'butn';
constexpr uint32 kTicked = 'tick';
constexpr uint32 kEdited = 'edit';
constexpr uint32 kBusy = 'busy';

// A question (of modal-all feel unless told) with one button; counts the button's messages.
class ModalWindow : public BWindow {
public:
	explicit ModalWindow(window_feel feel = B_MODAL_ALL_WINDOW_FEEL)
		: BWindow(BRect(150, 150, 449, 249), "Question", B_MODAL_WINDOW_LOOK, feel, B_NOT_RESIZABLE)
	{
		button = new BButton(BRect(10, 10, 90, 30), "answer", "Keep", new BMessage('keep'));
		AddChild(button);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'keep')
			answers++;
	}

	BButton* button = nullptr;
	std::atomic<int> answers{0};
};

// A window whose 'busy' message holds its thread until the test lets it go, as a long command
// would: input sent meanwhile waits in its queue. Each round of 'busy' is let go once.
class BusyWindow : public TestWindow {
public:
	void MessageReceived(BMessage* message) override
	{
		TestWindow::MessageReceived(message);
		if (message->what == kBusy) {
			busy.CountUp();
			release.WaitFor(busy.Count());
		}
	}

	// Holds the thread; true once it is held.
	bool HoldBusy()
	{
		const int rounds = busy.Count();
		PostMessage(kBusy);
		return busy.WaitFor(rounds + 1);
	}
	void LetGo() { release.CountUp(); }

private:
	Latch busy;
	Latch release;
};

// A window with a button, a check box, a text field and a menu.
class MainWindow : public BusyWindow {
public:
	MainWindow()
	{
		button = new BButton(BRect(10, 10, 90, 30), "button", "Press", new BMessage(kPressed));
		AddChild(button);
		check = new BCheckBox(BRect(10, 40, 90, 60), "check", "Tick", new BMessage(kTicked));
		AddChild(check);
		text = new BTextControl(BRect(10, 70, 190, 90), "text", "Text", "", new BMessage('null'));
		text->SetModificationMessage(new BMessage(kEdited));
		AddChild(text);
		auto* menu = new BPopUpMenu("menu");
		menu->AddItem(new BMenuItem("One", new BMessage('one ')));
		menu->AddItem(new BMenuItem("Two", new BMessage('two ')));
		field = new BMenuField(BRect(10, 100, 190, 120), "field", "Menu", menu);
		AddChild(field);
	}

	BButton* button = nullptr;
	BCheckBox* check = nullptr;
	BTextControl* text = nullptr;
	BMenuField* field = nullptr;
};

// Like the program's Apply: the button's message shows a modal-all window and waits, on the
// window's own thread, until the test answers it.
class TrialWindow : public BusyWindow {
public:
	TrialWindow()
	{
		button = new BButton(BRect(10, 10, 90, 30), "button", "Apply", new BMessage(kPressed));
		AddChild(button);
		check = new BCheckBox(BRect(10, 40, 90, 60), "check", "Tick", new BMessage(kTicked));
		AddChild(check);
	}

	void MessageReceived(BMessage* message) override
	{
		BusyWindow::MessageReceived(message);
		if (message->what != kPressed)
			return;
		auto* question = new BWindow(BRect(150, 150, 449, 249), "Question", B_MODAL_WINDOW_LOOK,
			B_MODAL_ALL_WINDOW_FEEL, B_NOT_RESIZABLE);
		question->Show();
		trials.CountUp();
		answered.WaitFor(trials.Count());
		question->Lock();
		question->Quit();
	}

	BButton* button = nullptr;
	BCheckBox* check = nullptr;
	Latch trials;
	Latch answered;
};

}  // namespace

TEST(ModalGate, WhileAModalAllWindowIsUpTheOtherWindowsTakeNoInput)
{
	WindowHolder<MainWindow> main;
	main.Show();
	WindowHolder<ModalWindow> modal;
	modal.Show();

	const int32 beeps = BeepCount();
	ClickView(main->button);
	ClickView(main->check);
	ClickView(main->text);
	TypeText(main.get(), "42");
	ClickView(main->field, BPoint(main->field->Bounds().right - 10, 8));
	Wheel(main.get(), BPoint(50, 110), 1);
	PressKey(main.get(), 'w', B_CONTROL_KEY);
	ASSERT_TRUE(WaitIdle(main.get()));
	EXPECT_TRUE(main->Codes().empty());
	EXPECT_STREQ(main->text->Text(), "");
	EXPECT_EQ(main->check->Value(), B_CONTROL_OFF);
	EXPECT_FALSE(IsMenuOpen(main.get()));
	EXPECT_FALSE(main->IsHidden()) << "Ctrl+W did not close it";
	EXPECT_EQ(BeepCount(), beeps + 4) << "one beep for each click, none for keys or the wheel";

	// A close request from the window manager is refused too.
	ASSERT_TRUE(main->Lock());
	main->Internals().CloseRequested();
	main->Unlock();
	ASSERT_TRUE(WaitIdle(main.get()));
	EXPECT_TRUE(main->Codes().empty());
	EXPECT_EQ(BeepCount(), beeps + 5);

	// The question itself answers.
	ClickView(modal->button);
	ASSERT_TRUE(WaitIdle(modal.get()));
	EXPECT_EQ(modal->answers, 1);

	// Once it has gone, the window takes input again, and nothing held back turns up.
	modal->Hide();
	ASSERT_TRUE(WaitIdle(modal.get()));
	ClickView(main->button);
	ASSERT_TRUE(WaitIdle(main.get()));
	EXPECT_EQ(main->Codes(), std::vector<uint32>{kPressed});
}

// An alert's modal-app feel holds the other windows back as well; a window of another feel does
// not.
TEST(ModalGate, OnlyModalFeelsHoldTheOtherWindowsBack)
{
	struct Case {
		window_feel feel;
		bool holds;
	};
	for (Case c : {Case{B_MODAL_APP_WINDOW_FEEL, true}, Case{B_FLOATING_APP_WINDOW_FEEL, false},
			 Case{B_NORMAL_WINDOW_FEEL, false}}) {
		SCOPED_TRACE(c.feel);
		WindowHolder<MainWindow> main;
		main.Show();
		WindowHolder<ModalWindow> other(c.feel);
		other.Show();
		ClickView(main->button);
		ASSERT_TRUE(WaitIdle(main.get()));
		EXPECT_EQ(main->Count(kPressed), c.holds ? 0 : 1);
	}
}

// Input that was queued while the window's thread was busy, and still waited when a modal-all
// window came up, is dropped: it was meant for the window as it was before the question.
TEST(ModalGate, InputThatWaitedThroughAModalAllWindowIsDropped)
{
	WindowHolder<MainWindow> main;
	main.Show();
	const BPoint button = ToWindow(main->button, BPoint(5, 5));
	const BPoint text = ToWindow(main->text, main->text->Bounds().RightBottom() - BPoint(5, 5));
	ASSERT_TRUE(main->HoldBusy());
	Click(main.get(), button);
	Click(main.get(), text);
	TypeText(main.get(), "7");

	auto* modal = new ModalWindow;
	modal->Show();
	ASSERT_TRUE(WaitIdle(modal));
	modal->Lock();
	modal->Quit();
	main->LetGo();
	ASSERT_TRUE(WaitIdle(main.get()));
	EXPECT_EQ(main->Codes(), std::vector<uint32>{kBusy});
	EXPECT_STREQ(main->text->Text(), "");
}

// A double click on a button whose message asks a modal-all question: both clicks are handled
// before the question comes up, but the second one's message waits behind the first one's and
// is dropped. One click, one question.
TEST(ModalGate, ADoubleClickAsksOneQuestion)
{
	WindowHolder<TrialWindow> window;
	window.Show();
	const BPoint button = ToWindow(window->button, BPoint(5, 5));
	const BPoint check = ToWindow(window->check, BPoint(5, 5));
	// Each time, the clicks wait together in the queue, as a quick double click's do.
	auto clickWhileBusy = [&](std::initializer_list<BPoint> points) {
		ASSERT_TRUE(window->HoldBusy());
		for (BPoint where : points)
			Click(window.get(), where);
		window->LetGo();
	};
	auto answer = [&](int trial) {
		ASSERT_TRUE(window->trials.WaitFor(trial));
		window->answered.CountUp();
		ASSERT_TRUE(WaitIdle(window.get()));
		EXPECT_EQ(window->trials.Count(), trial);
	};

	clickWhileBusy({button, button});
	answer(1);
	EXPECT_EQ(window->Count(kPressed), 1);

	// A check box ticked behind the click is shown ticked, so its message is still handled.
	clickWhileBusy({button, check});
	answer(2);
	EXPECT_EQ(window->check->Value(), B_CONTROL_ON);
	EXPECT_EQ(window->Count(kTicked), 1);

	// Enter on the default button asks once as well, and after the answer a click asks again.
	window->SetDefaultButton(window->button);
	ASSERT_TRUE(window->HoldBusy());
	PressKey(window.get(), B_ENTER);
	PressKey(window.get(), B_ENTER);
	window->LetGo();
	answer(3);
	ClickView(window->button);
	answer(4);
}
