// Tab and Shift+Tab among navigable views, in the order the views were created.
#include "TestWindow.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <MenuField.h>
#include <PopUpMenu.h>
#include <StringView.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kit::testing;

TEST(KeyboardNavigation, TabFollowsCreationOrderAndSkipsWhatCannotTakeFocus)
{
	WindowHolder<> window;
	// Created in this order, added in another, across two parents (a box, made after them).
	auto* first = new BTextControl(BRect(10, 10, 100, 0), "first", "A:", "", nullptr);
	auto* hidden = new BButton(BRect(10, 40, 60, 0), "hidden", "Hidden", new BMessage('hide'));
	auto* second = new BMenuField(BRect(10, 70, 150, 0), "second", "M:", new BPopUpMenu("m"));
	auto* label = new BStringView(BRect(10, 100, 100, 110), "label", "not navigable");
	auto* disabled = new BCheckBox(BRect(10, 120, 100, 0), "disabled", "Off", nullptr);
	auto* third = new BButton(BRect(10, 20, 60, 0), "third", "Third", new BMessage('thrd'));
	auto* box = new BBox(BRect(150, 0, 290, 140), "box");
	// Walking the views in the order they are added here would give third, second, first, the
	// reverse of what the test expects, so the two orders can't be confused.
	window->AddChild(box);
	box->AddChild(third);
	window->AddChild(label);
	window->AddChild(second);
	window->AddChild(disabled);
	window->AddChild(hidden);
	window->AddChild(first);
	// Both were created between views that do take focus, so a Tab that failed to skip them would
	// break the sequence below.
	hidden->Hide();
	disabled->SetEnabled(false);
	window.Show();

	// The focus is read only after the window has handled the key, or it could still be the
	// previous one.
	auto focusAfter = [&](uint32 modifiers) {
		PressKey(window.get(), B_TAB, modifiers);
		EXPECT_TRUE(WaitIdle(window.get()));
		return window->CurrentFocus();
	};
	// Nothing has focus yet, so the first Tab lands on first; the fourth wraps round from third.
	const std::vector<BView*> forward = {first, second, third, first};
	for (BView* expected : forward)
		EXPECT_EQ(focusAfter(0), expected) << expected->Name();
	// Starts from first, where the loop above ended, so the first step wraps back to third. It
	// also ends on third, the button that Space pushes below.
	const std::vector<BView*> backward = {third, second, first, third};
	for (BView* expected : backward)
		EXPECT_EQ(focusAfter(B_SHIFT_KEY), expected) << expected->Name();

	// Space pushes the focused button.
	PressKey(window.get(), B_SPACE);
	EXPECT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(window->Count('thrd'), 1);
	EXPECT_TRUE(RenderToPng(window.get(), OutputPath("navigation-focus.png")));
}

TEST(KeyboardNavigation, RemovingTheFocusedViewLeavesNoFocus)
{
	WindowHolder<> window;
	auto* field = new BTextControl(BRect(10, 10, 100, 0), "field", "A:", "", nullptr);
	window->AddChild(field);
	window.Show();
	PressKey(window.get(), B_TAB);
	ASSERT_TRUE(WaitIdle(window.get()));
	ASSERT_EQ(window->CurrentFocus(), field);
	// The lock keeps the window's thread out until the focus has been checked. A removed view no
	// longer belongs to the window, so the test deletes it.
	window->Lock();
	field->RemoveSelf();
	delete field;
	EXPECT_EQ(window->CurrentFocus(), nullptr);
	window->Unlock();
	// Keys now arrive with no view to take them; a focus still pointing at the deleted field would
	// be used here.
	TypeText(window.get(), "no crash");
	EXPECT_TRUE(WaitIdle(window.get()));
}

}  // namespace
