// Copy and paste between a kit window and other X clients, through CLIPBOARD and PRIMARY.
#include "X11Fixture.h"

#include <XSelectionClient.h>
#include <x11/X11Selections.h>
#include <XvfbEnvironment.h>

#include <atomic>
#include <optional>
#include <thread>

using kit::Selection;
using kit::testing::ReadSelection;
using kit::testing::ReadSelectionAs;
using kit::testing::SelectionOwner;

class X11SelectionTest : public X11BackendTest {
protected:
	void SetUp() override
	{
		X11BackendTest::SetUp();
		window = MakeWindow(BRect(0, 0, 99, 99), kit::WindowKind::Normal, "Copying");
		handle = ShowAndFind(*window, "Copying");
		ASSERT_NE(handle, None);
	}

	// Reads the selection from another client while the window answers it.
	std::optional<std::string> ReadWhilePumping(const char* selection, const char* target)
	{
		std::optional<std::string> text;
		std::atomic<bool> done = false;
		std::thread reader([&] {
			text = ReadSelectionAs(XvfbEnvironment::DisplayName(), selection, target);
			done = true;
		});
		PumpUntil(*window, [&] { return done.load(); });
		reader.join();
		return text;
	}

	// Asks for the selection's text and waits for the answer.
	SinkEvent Paste(Selection which)
	{
		sink.Clear();
		window->RequestSelectionText(which);
		PumpUntil(*window, [&] { return !sink.Of(SinkEvent::SelectionText).empty(); });
		std::vector<SinkEvent> answers = sink.Of(SinkEvent::SelectionText);
		return answers.empty() ? SinkEvent{} : answers[0];
	}

	std::unique_ptr<kit::BackendWindow> window;
	Window handle = None;
};

TEST_F(X11SelectionTest, CopiedTextIsOfferedToOtherClients)
{
	const std::string line = "\"640x480\" 31.50 640 656 720 840 480 481 484 500";
	window->SetSelectionText(Selection::Clipboard, line);
	window->SetSelectionText(Selection::Primary, "56.00 Hz ~ é");

	EXPECT_EQ(ReadWhilePumping("CLIPBOARD", "UTF8_STRING"), line);
	EXPECT_EQ(ReadWhilePumping("CLIPBOARD", "TARGETS"),
		std::optional<std::string>("TARGETS UTF8_STRING STRING"));
	EXPECT_EQ(ReadWhilePumping("PRIMARY", "UTF8_STRING"), "56.00 Hz ~ é");
	EXPECT_EQ(ReadWhilePumping("PRIMARY", "STRING"), "56.00 Hz ~ \xe9") << "STRING is Latin-1";
	EXPECT_EQ(ReadWhilePumping("CLIPBOARD", "INTEGER"), std::nullopt);
}

TEST_F(X11SelectionTest, AnotherClientTakingTheSelectionEndsTheOffer)
{
	window->SetSelectionText(Selection::Clipboard, "ours");
	{
		SelectionOwner other(XvfbEnvironment::DisplayName(), "CLIPBOARD", "theirs");
		ASSERT_TRUE(other.Owning());
		EXPECT_EQ(Paste(Selection::Clipboard).text, "theirs");
	}
	// The other owner is gone, and with it the clipboard: nothing comes back as ours.
	SinkEvent answer = Paste(Selection::Clipboard);
	EXPECT_EQ(answer.kind, SinkEvent::SelectionText);
	EXPECT_FALSE(answer.flag);
}

TEST_F(X11SelectionTest, PasteBringsTheOwnersTextOrNothing)
{
	{
		SelectionOwner owner(XvfbEnvironment::DisplayName(), "PRIMARY", "1024");
		ASSERT_TRUE(owner.Owning());
		SinkEvent answer = Paste(Selection::Primary);
		EXPECT_EQ(answer.kind, SinkEvent::SelectionText);
		EXPECT_EQ(answer.selection, Selection::Primary);
		EXPECT_TRUE(answer.flag);
		EXPECT_EQ(answer.text, "1024");
	}
	SinkEvent answer = Paste(Selection::Primary);
	EXPECT_EQ(answer.kind, SinkEvent::SelectionText);
	EXPECT_FALSE(answer.flag);
	EXPECT_EQ(answer.text, "");
}

TEST_F(X11SelectionTest, WindowPastesWhatItCopied)
{
	window->SetSelectionText(Selection::Clipboard, "25.175");
	SinkEvent answer = Paste(Selection::Clipboard);
	EXPECT_TRUE(answer.flag);
	EXPECT_EQ(answer.text, "25.175");
}

namespace {

// Text that shows any chunk lost, doubled or out of order.
std::string numbered_text(size_t size)
{
	std::string text;
	for (size_t i = 0; text.size() < size; i++)
		text += std::to_string(i) + ' ';
	text.resize(size);
	return text;
}

}  // namespace

// An owner that sends a large selection in increments (INCR) gets it taken whole, up to 1 MiB;
// a larger one is refused as no text and still drained to its end, so that the owner finishes,
// and the next paste works.
TEST_F(X11SelectionTest, LargePastesComeInIncrementsUpToOneMebibyte)
{
	const std::string display = XvfbEnvironment::DisplayName();
	for (size_t size : {size_t(600 * 1024), kit::kMaxPastedText}) {
		SCOPED_TRACE(size);
		const std::string text = numbered_text(size);
		SelectionOwner owner(display, "CLIPBOARD", text, 64 * 1024);
		ASSERT_TRUE(owner.Owning());
		SinkEvent answer = Paste(Selection::Clipboard);
		EXPECT_TRUE(answer.flag);
		EXPECT_TRUE(answer.text == text) << answer.text.size() << " bytes pasted";
		EXPECT_TRUE(PumpUntil(*window, [&] { return owner.TransfersFinished() == 1; }));
	}
	{
		SelectionOwner owner(display, "CLIPBOARD", numbered_text(kit::kMaxPastedText + 1),
			64 * 1024);
		SinkEvent answer = Paste(Selection::Clipboard);
		EXPECT_FALSE(answer.flag);
		EXPECT_EQ(answer.text, "");
		EXPECT_TRUE(PumpUntil(*window, [&] { return owner.TransfersFinished() == 1; }))
			<< "the refused transfer was left hanging";
	}
	SelectionOwner small(display, "CLIPBOARD", "78.750");
	EXPECT_EQ(Paste(Selection::Clipboard).text, "78.750");
}

// A selection of the kit's that large reaches another client whole.
TEST_F(X11SelectionTest, ALargeCopyIsServedWhole)
{
	const std::string text = numbered_text(kit::kMaxPastedText);
	window->SetSelectionText(Selection::Clipboard, text);
	std::optional<std::string> read = ReadWhilePumping("CLIPBOARD", "UTF8_STRING");
	ASSERT_TRUE(read);
	EXPECT_TRUE(*read == text) << read->size() << " bytes read";
}
