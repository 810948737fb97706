#include "TestWindow.h"

#include <TextControl.h>

#include <gtest/gtest.h>

namespace {

constexpr uint32 kModified = 'modf';
constexpr uint32 kInvoked = 'invk';

struct TextFixture : ::testing::Test {
	TextFixture()
	{
		field = new BTextControl(BRect(10, 10, 150, 0), "field", "Width:", "1920",
			new BMessage(kInvoked));
		field->SetModificationMessage(new BMessage(kModified));
		field->SetDivider(40);
		window->AddChild(field);
		window.Show();
	}

	int Reports()
	{
		EXPECT_TRUE(kit::testing::WaitIdle(window.get()));
		return window->Count(kModified);
	}

	void SetText(const char* text)
	{
		window->Lock();
		field->SetText(text);
		window->Unlock();
	}

	WindowHolder<> window;
	BTextControl* field = nullptr;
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
		{"1024", "", 1},      // emptied: removal only
		{"", "640", 1},       // filled: insertion only
		{"", "", 0},          // nothing changes
	};
	for (const Case& c : cases) {
		SetText(c.before);
		Reports();
		window->Forget();
		SetText(c.after);
		EXPECT_EQ(Reports(), c.reports) << "\"" << c.before << "\" -> \"" << c.after << "\"";
		EXPECT_STREQ(field->Text(), c.after);
	}
}

}  // namespace
