/*
 * Checks that a BMessenger delivers to a live looper, reports a status for each combination of
 * target and looper, and refuses to send once its looper is gone.
 */
#include "RecordingLooper.h"

#include <Messenger.h>

#include <gtest/gtest.h>

TEST(Messenger, DeliversACopyAndRefusesOnceTheLooperIsGone)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	std::string text;
	// Runs on the looper's thread. The test reads `text` only after `received` reaches 2, which is
	// counted after this callback returns. 'code' carries no "text" field, so the failed lookup
	// leaves "hello" in place.
	looper->onMessage = [&text](BMessage* message) { message->FindString("text", &text); };
	looper->Run();

	BMessenger messenger(looper);
	ASSERT_TRUE(messenger.IsValid());
	{
		BMessage message('text');
		message.AddString("text", "hello");
		EXPECT_EQ(messenger.SendMessage(&message), B_OK);
		// The sender's message is the sender's to change or delete right away.
		message.MakeEmpty();
	}
	EXPECT_EQ(messenger.SendMessage('code'), B_OK);
	ASSERT_TRUE(record.received.WaitFor(2));
	EXPECT_EQ(text, "hello");
	EXPECT_EQ(record.Codes(), std::vector<uint32>({'text', 'code'}));

	ASSERT_TRUE(looper->Lock());
	// Quit called from outside returns with the looper deleted, so the sends below must fail
	// without reaching it.
	looper->Quit();
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
	BMessage late('late');
	EXPECT_EQ(messenger.SendMessage(&late, nullptr, 0), B_BAD_PORT_ID);
}

TEST(Messenger, TargetsAreChecked)
{
	LooperRecord record;
	auto* looper = new RecordingLooper(record);
	auto* other = new RecordingLooper(record);
	BHandler loose("loose");

	struct Case {
		const char* what;
		const BHandler* target;
		const BLooper* looper;
		status_t expected;
	};
	const Case cases[] = {
		{"looper as target", looper, nullptr, B_OK},
		{"looper as target and looper", looper, looper, B_OK},
		{"looper alone", nullptr, looper, B_OK},
		{"nothing", nullptr, nullptr, B_BAD_VALUE},
		{"handler in no looper", &loose, nullptr, B_BAD_HANDLER},
		{"target in another looper", looper, other, B_MISMATCHED_VALUES},
	};
	for (const Case& c : cases) {
		// 1 matches no expected status, so a constructor that left the result unset would fail
		// every case.
		status_t result = 1;
		BMessenger messenger(c.target, c.looper, &result);
		EXPECT_EQ(result, c.expected) << c.what;
		EXPECT_EQ(messenger.IsValid(), c.expected == B_OK) << c.what;
	}
	EXPECT_EQ(BMessenger().SendMessage('none'), B_BAD_PORT_ID);
	// The target itself is valid, so the refusal comes from the second argument.
	EXPECT_EQ(BMessenger(looper).SendMessage('repl', looper), B_BAD_VALUE);

	// Neither looper was run, so Quit deletes each directly, but it still has to be locked first.
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	ASSERT_TRUE(other->Lock());
	other->Quit();
}
