// Buttons, check boxes, radio buttons and sliders, used with the mouse and the keyboard.
#include "TestWindow.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kit::testing;

// Works controls in a test window with simulated clicks, drags and keys, then checks the messages
// they sent and the values they hold. A test adds its controls, shows the window and acts on them.
// Count and ValueOf wait for the window to go idle before they read, so input sent just before has
// been handled by then. The slider tests share a derived fixture whose window is already shown
// when the test starts.
struct ControlsFixture : ::testing::Test {
	template <typename T>
	T* Add(T* view, BView* parent = nullptr)
	{
		if (parent != nullptr)
			parent->AddChild(view);
		else
			window->AddChild(view);
		return view;
	}

	int Count(uint32 code)
	{
		// EXPECT rather than ASSERT, because an ASSERT returns without a value and does not
		// compile in a function that returns one.
		EXPECT_TRUE(WaitIdle(window.get()));
		return window->Count(code);
	}

	int32 ValueOf(BControl* control)
	{
		EXPECT_TRUE(WaitIdle(window.get()));
		window->Lock();
		const int32 value = control->Value();
		window->Unlock();
		return value;
	}

	WindowHolder<> window;
};

TEST_F(ControlsFixture, ButtonSendsOnAClickReleasedInside)
{
	auto* button = Add(new BButton(BRect(10, 10, 80, 20), "ok", "Apply", new BMessage('butn')));
	auto* off = Add(new BButton(BRect(10, 40, 80, 50), "off", "Off", new BMessage('off ')));
	off->SetEnabled(false);
	window.Show();

	ClickView(button);
	EXPECT_EQ(Count('butn'), 1);
	// Pressed, then dragged off before the release: no click.
	DragInView(button, BPoint(10, 5), BPoint(200, 5));
	ClickView(off);
	// The count runs on from the first click: still 1 means that neither the drag nor the click on
	// the disabled button sent anything.
	EXPECT_EQ(Count('butn'), 1);
	EXPECT_EQ(Count('off '), 0);
}

TEST_F(ControlsFixture, EnterInvokesTheDefaultButtonFromAnywhere)
{
	auto* text = Add(new BTextControl(BRect(10, 10, 100, 0), "t", "T:", "", nullptr));
	auto* revert = Add(new BButton(BRect(10, 40, 70, 60), "revert", "Revert",
		new BMessage('rvrt')));
	auto* keep = new BButton(BRect(80, 40, 140, 60), "keep", "Keep", new BMessage('keep'));
	keep->MakeDefault(true);  // before it has a window, as dialogs are built
	Add(keep);
	window.Show();
	EXPECT_TRUE(keep->IsDefault());
	EXPECT_EQ(window->DefaultButton(), keep);

	ClickView(text);
	PressKey(window.get(), B_ENTER);
	EXPECT_EQ(Count('keep'), 1);
	// With another button focused, Enter (like Space) pushes that one.
	PressKey(window.get(), B_TAB);
	// The focus is read directly from the window, without the wait that Count brings, so the Tab
	// has to be handled first.
	ASSERT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(window->CurrentFocus(), revert);
	PressKey(window.get(), B_ENTER);
	PressKey(window.get(), B_SPACE);
	// One from Enter and one from Space. The default button's count stays at 1, so Enter did not
	// reach it as well.
	EXPECT_EQ(Count('rvrt'), 2);
	EXPECT_EQ(Count('keep'), 1);
}

TEST_F(ControlsFixture, RadioButtonTurnsOffItsSiblingsOnly)
{
	auto* group = Add(new BBox(BRect(0, 0, 150, 100), "group"));
	auto* other = Add(new BBox(BRect(160, 0, 290, 100), "other"));
	const uint32 codes[] = {'rb8 ', 'rb16', 'rb32'};
	BRadioButton* radios[3];
	for (int i = 0; i < 3; i++)
		radios[i] = Add(new BRadioButton(BRect(10, 12 + 15.0f * i, 80, 0), "rb", "bpp",
							new BMessage(codes[i])),
			group);
	auto* elsewhere = Add(new BRadioButton(BRect(10, 12, 80, 0), "rb", "x", new BMessage('rbx ')),
		other);
	window->Lock();
	// Two buttons are on at once, each in its own box. The click below must clear the first and
	// leave the second.
	radios[2]->SetValue(B_CONTROL_ON);
	elsewhere->SetValue(B_CONTROL_ON);
	window->Unlock();
	window.Show();

	ClickView(radios[0]);
	EXPECT_EQ(Count('rb8 '), 1);
	EXPECT_EQ(ValueOf(radios[0]), B_CONTROL_ON);
	EXPECT_EQ(ValueOf(radios[2]), B_CONTROL_OFF);
	EXPECT_EQ(ValueOf(elsewhere), B_CONTROL_ON);

	// Setting the value from the program does the same, and sends nothing.
	window->Lock();
	// Button 0 is on from the click above, so turning on button 1 has to turn it off.
	radios[1]->SetValue(B_CONTROL_ON);
	window->Unlock();
	EXPECT_EQ(ValueOf(radios[0]), B_CONTROL_OFF);
	EXPECT_EQ(Count('rb16'), 0);
	// A click on the one that is on sends again and keeps it on.
	ClickView(radios[1]);
	EXPECT_EQ(Count('rb16'), 1);
	EXPECT_EQ(ValueOf(radios[1]), B_CONTROL_ON);
}

TEST_F(ControlsFixture, CheckBoxTogglesByClickAndSpace)
{
	auto* check = Add(new BCheckBox(BRect(10, 10, 150, 0), "keep", "Keep across reboots",
		new BMessage('chkb')));
	window.Show();
	ClickView(check);
	EXPECT_EQ(ValueOf(check), B_CONTROL_ON);
	// The check box is the only control here, so after Tab it has the focus and Space goes to it.
	PressKey(window.get(), B_TAB);
	PressKey(window.get(), B_SPACE);
	EXPECT_EQ(ValueOf(check), B_CONTROL_OFF);
	EXPECT_EQ(Count('chkb'), 2);
}

struct SliderFixture : ControlsFixture {
	// The window belongs to the base, which is constructed first, so the slider can be added here.
	// The two messages carry different codes: 'xres' counts changes of the value, 'null' counts
	// completed drags.
	SliderFixture()
	{
		slider = Add(new BSlider(BRect(10, 10, 170, 60), "slider", nullptr, new BMessage('null'), 0,
			3000));
		slider->SetModificationMessage(new BMessage('xres'));
		window.Show();
	}
	BSlider* slider = nullptr;
};

TEST_F(SliderFixture, DraggingReportsEachChangeAndLandsOnTheValue)
{
	DragSlider(slider, 1920);
	EXPECT_EQ(ValueOf(slider), 1920);
	EXPECT_GE(Count('xres'), 2) << "the thumb moved in several steps";
	EXPECT_EQ(Count('null'), 1) << "the release invokes once";

	window->Forget();
	DragSlider(slider, 3000);
	DragSlider(slider, 0);
	EXPECT_EQ(ValueOf(slider), 0);
}

TEST_F(SliderFixture, ArrowKeysStepAndStopAtTheEnds)
{
	window->Lock();
	// One below the upper end: the first right arrow has one step to take and the second has none.
	slider->SetValue(2999);
	window->Unlock();
	PressKey(window.get(), B_TAB);
	PressKey(window.get(), B_RIGHT_ARROW);
	EXPECT_EQ(ValueOf(slider), 3000);
	EXPECT_EQ(Count('xres'), 1);
	PressKey(window.get(), B_RIGHT_ARROW);  // at the end: no change, no report
	EXPECT_EQ(Count('xres'), 1);
	PressKey(window.get(), B_LEFT_ARROW);
	PressKey(window.get(), B_DOWN_ARROW);
	// Left and down each take one off, 3000 to 2998, and each reports: 1 + 2 makes the 3 counted
	// below.
	EXPECT_EQ(ValueOf(slider), 2998);
	EXPECT_EQ(Count('xres'), 3);
}

TEST_F(SliderFixture, SetPositionAndSetValueReportNothing)
{
	struct Case {
		float position;
		int32 value;
	};
	const Case cases[] = {
		{1920 / 3000.0f, 1920},
		{3840 / 3000.0f, 3000},  // beyond the range: the thumb sits at the end, the value clamps
		{-0.1f, 0},
		{NAN, 0},
	};
	window->Lock();
	for (const Case& c : cases) {
		slider->SetPosition(c.position);
		EXPECT_EQ(slider->Value(), c.value) << c.position;
		// NaN equals nothing, itself included, so comparing the position would fail whatever the
		// slider did; only its value is checked. The other positions are kept as given even where
		// the value clamps: 3840 / 3000 stays 1.28 while the value is 3000.
		if (!std::isnan(c.position)) {
			EXPECT_FLOAT_EQ(slider->Position(), c.position);
		}
	}
	slider->SetValue(5000);
	EXPECT_EQ(slider->Value(), 3000);
	window->Unlock();
	// Counted after the unlock and once the window is idle, so a report sent late would still be
	// seen.
	EXPECT_EQ(Count('xres'), 0);
	EXPECT_TRUE(RenderToPng(window.get(), OutputPath("slider-at-end.png")));
}

}  // namespace
