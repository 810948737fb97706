// Copy and paste between a kit window and other X clients, through CLIPBOARD and PRIMARY.
#include "X11Fixture.h"

#include <XSelectionClient.h>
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
