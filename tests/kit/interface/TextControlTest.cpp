#include "TestWindow.h"

#include <TextControl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kit::testing;

constexpr uint32 kModified = 'modf';
constexpr uint32 kInvoked = 'invk';

struct TextFixture : ::testing::Test {
	TextFixture()
	{
		field = AddField(BRect(10, 10, 150, 0), "1920");
		other = AddField(BRect(10, 40, 150, 0), "");
		window.Show();
	}

	BTextControl* AddField(BRect frame, const char* text)
	{
		auto* control = new BTextControl(frame, "field", "Width:", text, new BMessage(kInvoked));
		control->SetModificationMessage(new BMessage(kModified));
		control->SetDivider(40);
		window->AddChild(control);
		return control;
	}

	int Reports()
	{
		EXPECT_TRUE(WaitIdle(window.get()));
		const int count = window->Count(kModified);
		window->Forget();
		return count;
	}

	void SetText(BTextControl* control, const char* text)
	{
		window->Lock();
		control->SetText(text);
		window->Unlock();
	}

	std::string Text(BTextControl* control)
	{
		EXPECT_TRUE(WaitIdle(window.get()));
		window->Lock();
		std::string text = control->Text();
		window->Unlock();
		return text;
	}

	// Focuses `control` the way a person tabbing into it does (its text gets selected).
	void TabInto(BTextControl* control)
	{
		for (int i = 0; i < 4; i++) {
			WaitIdle(window.get());
			if (window->CurrentFocus() == control)
				return;
			PressKey(window.get(), B_TAB);
		}
		ADD_FAILURE() << "Tab did not reach the field";
	}

	WindowHolder<> window;
	BTextControl* field = nullptr;
	BTextControl* other = nullptr;
};

TEST_F(TextFixture, SetTextReportsRemovalAndInsertionSeparately)
{
	struct Case {
		const char* before;
		const char* after;
		int reports;
	};
	const Case cases[] = {
		{"1920", "1024", 2},  // replaced: removal, then insertion
		{"1024", "1024", 2},  // the same text is still a replacement
		{"1024", "", 1},  // emptied: removal only
		{"", "640", 1},  // filled: insertion only
		{"", "", 0},  // nothing changes
	};
	for (const Case& c : cases) {
		SetText(field, c.before);
		Reports();
		SetText(field, c.after);
		EXPECT_EQ(Reports(), c.reports) << "\"" << c.before << "\" -> \"" << c.after << "\"";
		EXPECT_EQ(Text(field), c.after);
	}
}

// Keys as a person types them, after tabbing into the field (which selects all of it).
struct Key {
	uint8 key;
	uint32 modifiers = 0;
};

TEST_F(TextFixture, EditingKeys)
{
	struct Case {
		const char* start;
		std::vector<Key> keys;
		const char* typed;
		const char* result;
	};
	const Case cases[] = {
		{"1920", {}, "8", "8"},  // typing replaces a selection
		{"1920", {{B_END}, {B_BACKSPACE}}, "", "192"}, {"1920", {{B_HOME}, {B_DELETE}}, "", "920"},
		{"1920", {{B_LEFT_ARROW}}, "x", "x1920"},  // Left collapses to the start
		{"1920", {{B_RIGHT_ARROW}, {B_LEFT_ARROW}, {B_LEFT_ARROW}}, "5", "19520"},
		{"1920",
			{{B_HOME}, {B_RIGHT_ARROW}, {B_RIGHT_ARROW, B_SHIFT_KEY}, {B_RIGHT_ARROW, B_SHIFT_KEY}},
			"5", "150"},
		{"1920", {{B_END}, {B_HOME, B_SHIFT_KEY}, {B_DELETE}}, "", ""},
		{"1920",
			{{B_END}, {B_BACKSPACE}, {B_BACKSPACE}, {B_BACKSPACE}, {B_BACKSPACE}, {B_BACKSPACE}},
			"", ""},  // Backspace on empty text
		{"h\xc3\xa9llo", {{B_HOME}, {B_RIGHT_ARROW}, {B_RIGHT_ARROW}, {B_BACKSPACE}}, "",
			"hllo"},  // a character, not a byte
		{"1920", {{B_END}, {'a', B_CONTROL_KEY}}, "7", "7"},  // Control+A selects all
		{"1920", {{B_END}, {'a', B_COMMAND_KEY}}, "7", "7"},  // and so does Alt+A
		{"1920", {{B_END}, {'q', B_CONTROL_KEY}}, "", "1920"},  // other shortcuts type nothing
	};
	for (const Case& c : cases) {
		SetText(field, c.start);
		TabInto(field);
		for (const Key& key : c.keys)
			PressKey(window.get(), key.key, key.modifiers);
		TypeText(window.get(), c.typed);
		EXPECT_EQ(Text(field), c.result) << "starting from \"" << c.start << "\"";
		PressKey(window.get(), B_TAB);
	}
}

TEST_F(TextFixture, EveryEditIsReportedOncePerChange)
{
	TabInto(field);
	Reports();
	TypeText(window.get(), "12");  // replaces the selection, then appends
	EXPECT_EQ(Reports(), 3);
	PressKey(window.get(), B_BACKSPACE);
	EXPECT_EQ(Reports(), 1);
	PressKey(window.get(), B_HOME);
	PressKey(window.get(), B_BACKSPACE);  // nothing before the caret: no change, no report
	EXPECT_EQ(Reports(), 0);
	PressKey(window.get(), B_ENTER);
	EXPECT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(window->Count(kInvoked), 1);
}

TEST_F(TextFixture, CopyCutAndPasteGoThroughTheClipboard)
{
	TabInto(field);
	PressKey(window.get(), 'c', B_CONTROL_KEY);
	EXPECT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(ClipboardText(), "1920");

	TabInto(other);
	PressKey(window.get(), 'v', B_CONTROL_KEY);
	PressKey(window.get(), 'v', B_COMMAND_KEY);
	EXPECT_EQ(Text(other), "19201920");

	PressKey(window.get(), 'a', B_CONTROL_KEY);
	PressKey(window.get(), 'x', B_CONTROL_KEY);
	EXPECT_EQ(Text(other), "");
	EXPECT_EQ(ClipboardText(), "19201920");

	// Text from elsewhere: line breaks become spaces and nothing is cut off.
	const std::string longLine(5000, '7');
	SetClipboardText("1024\n768\r\n" + longLine);
	PressKey(window.get(), 'v', B_CONTROL_KEY);
	EXPECT_EQ(Text(other), "1024 768 " + longLine);
}

TEST_F(TextFixture, DisabledFieldIsSelectableAndCopyableButNotEditable)
{
	SetText(other, "Modeline \"640x480\"");
	window->Lock();
	other->SetEnabled(false);
	window->Unlock();
	Reports();
	SetClipboardText("pasted");

	ClickView(other, BPoint(60, 5));
	PressKey(window.get(), 'a', B_CONTROL_KEY);
	PressKey(window.get(), 'c', B_CONTROL_KEY);
	PressKey(window.get(), 'x', B_CONTROL_KEY);
	PressKey(window.get(), 'v', B_CONTROL_KEY);
	TypeText(window.get(), "typed");
	PressKey(window.get(), B_BACKSPACE);
	EXPECT_EQ(Text(other), "Modeline \"640x480\"");
	EXPECT_EQ(Reports(), 0);
	EXPECT_EQ(ClipboardText(), "Modeline \"640x480\"");

	// Tab reaches it too, so that keyboard users can copy it.
	TabInto(other);
	EXPECT_EQ(window->CurrentFocus(), other);
}

TEST_F(TextFixture, MouseSelectsAndPlacesTheCaret)
{
	window->Lock();
	const float textLeft = field->Divider() + 3;
	const float end = textLeft + field->StringWidth("1920");
	const float afterOne = textLeft + field->StringWidth("1");
	window->Unlock();
	const float middle = 9;

	// A click past the end puts the caret at the end.
	ClickView(field, BPoint(end + 20, middle));
	TypeText(window.get(), "0");
	EXPECT_EQ(Text(field), "19200");

	// Dragging across "920" selects it; typing replaces it; the selection became the primary one.
	DragInView(field, BPoint(afterOne, middle), BPoint(end, middle));
	EXPECT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(PrimarySelectionText(), "920");
	TypeText(window.get(), "6");
	EXPECT_EQ(Text(field), "160");

	// A double click selects the word; the middle button pastes the primary selection.
	SetText(other, "800 600");
	ClickView(other, BPoint(textLeft + 2, middle), 2);
	EXPECT_TRUE(WaitIdle(window.get()));
	EXPECT_EQ(PrimarySelectionText(), "800");
	Click(window.get(), ToWindow(field, BPoint(end + 20, middle)), 1, 0, B_TERTIARY_MOUSE_BUTTON);
	EXPECT_EQ(Text(field), "160800");

	// A click lands between characters, never inside one.
	SetText(field, "h\xc3\xa9llo");
	window->Lock();
	const float afterAccent = textLeft + field->StringWidth("h\xc3\xa9") - 1;
	window->Unlock();
	ClickView(field, BPoint(afterAccent, middle));
	TypeText(window.get(), "x");
	EXPECT_EQ(Text(field), "h\xc3\xa9xllo");
}

}  // namespace
