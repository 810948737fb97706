/*
 * Checks BMessage as a container of named, typed values, together with its `what` code. The tests
 * cover a round trip of each field type, the status codes for bad lookups and adds, and what
 * moving and copying do to both messages involved. Each test builds its own messages and runs no
 * looper, so they share no state and can run in any order.
 */
#include <Message.h>
#include <ModalGate.h>

#include <gtest/gtest.h>

#include <utility>

#include <string>

TEST(MessageCodes, FourCharacterCodeIsBigEndianBytes)
{
	BMessage message('xrct');
	// The first character lands in the highest byte: 'x' is 0x78, 'r' 0x72, 'c' 0x63 and 't' 0x74.
	EXPECT_EQ(message.what, 0x78726374u);
}

TEST(MessageFields, EachTypeRoundTrips)
{
	BMessage message('test');
	ASSERT_EQ(message.AddInt32("i32", -7), B_OK);
	// 1 << 40 needs more than 32 bits, so a value narrowed to int32 on the way would come back as
	// 0.
	ASSERT_EQ(message.AddInt64("i64", INT64_C(1) << 40), B_OK);
	ASSERT_EQ(message.AddFloat("f", 2.5f), B_OK);
	ASSERT_EQ(message.AddBool("b", true), B_OK);
	ASSERT_EQ(message.AddPoint("p", BPoint(3, 4)), B_OK);
	ASSERT_EQ(message.AddRect("r", BRect(1, 2, 3, 4)), B_OK);
	ASSERT_EQ(message.AddString("s", "text"), B_OK);
	ASSERT_EQ(message.AddString("s2", std::string("more")), B_OK);

	int32 i32 = 0;
	int64 i64 = 0;
	float f = 0;
	bool b = false;
	BPoint p;
	BRect r;
	const char* s = nullptr;
	std::string s2;
	EXPECT_EQ(message.FindInt32("i32", &i32), B_OK);
	EXPECT_EQ(message.FindInt64("i64", &i64), B_OK);
	EXPECT_EQ(message.FindFloat("f", &f), B_OK);
	EXPECT_EQ(message.FindBool("b", &b), B_OK);
	EXPECT_EQ(message.FindPoint("p", &p), B_OK);
	EXPECT_EQ(message.FindRect("r", &r), B_OK);
	EXPECT_EQ(message.FindString("s", &s), B_OK);
	EXPECT_EQ(message.FindString("s2", &s2), B_OK);
	EXPECT_EQ(i32, -7);
	EXPECT_EQ(i64, INT64_C(1) << 40);
	EXPECT_EQ(f, 2.5f);
	EXPECT_TRUE(b);
	EXPECT_EQ(p, BPoint(3, 4));
	EXPECT_EQ(r, BRect(1, 2, 3, 4));
	EXPECT_STREQ(s, "text");
	EXPECT_EQ(s2, "more");
	EXPECT_EQ(message.CountFields(), 8);
}

TEST(MessageFields, ErrorsLeaveTheOutputAlone)
{
	BMessage message;
	message.AddInt32("n", 1);
	// A repeated name appends: index 0 holds 1 and index 1 holds 2, which makes 2 the first index
	// out of range.
	message.AddInt32("n", 2);

	int32 value = 99;
	EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
	bool flag = false;
	EXPECT_EQ(message.FindBool("n", &flag), B_BAD_TYPE);
	EXPECT_EQ(message.FindInt32("n", 2, &value), B_BAD_INDEX);
	EXPECT_EQ(message.FindInt32("n", -1, &value), B_BAD_INDEX);
	// 99 is not a stored value, so finding it intact shows that none of the three failed int32
	// lookups wrote to its output.
	EXPECT_EQ(value, 99);
	EXPECT_EQ(message.FindInt32("n", 1, &value), B_OK);
	EXPECT_EQ(value, 2);

	// A name keeps the type it was given first.
	EXPECT_EQ(message.AddFloat("n", 1.0f), B_BAD_TYPE);
	EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddString("s", static_cast<const char*>(nullptr)), B_BAD_VALUE);
	// The refused add must not leave an empty field behind under its name.
	EXPECT_FALSE(message.HasField("s"));

	EXPECT_EQ(message.GetInt32("missing", 5), 5);
	EXPECT_EQ(message.GetInt32("n", 5), 1);
	EXPECT_TRUE(message.GetBool("n", true));
}

TEST(MessageFields, MovingTakesTheFieldsAndLeavesTheSourceEmpty)
{
	BMessage original('orig');
	original.AddString("s", "text");
	kit::MessageStamp::Stamp(original, 7);
	BMessage moved(std::move(original));
	EXPECT_EQ(moved.what, static_cast<uint32>('orig'));
	EXPECT_EQ(kit::MessageStamp::Era(moved), 7u) << "the era moves with the message";
	EXPECT_TRUE(moved.HasField("s"));
	// Reading a moved-from message is deliberate here: an emptied source is part of the contract.
	EXPECT_TRUE(original.IsEmpty());

	BMessage assigned('asgn');
	// The target starts with a field of its own, to show that assignment replaces the contents
	// instead of merging them.
	assigned.AddBool("old", true);
	assigned = std::move(moved);
	EXPECT_EQ(assigned.what, static_cast<uint32>('orig'));
	EXPECT_EQ(kit::MessageStamp::Era(assigned), 7u);
	EXPECT_TRUE(assigned.HasField("s"));
	EXPECT_FALSE(assigned.HasField("old"));
	EXPECT_TRUE(moved.IsEmpty());
}

TEST(MessageFields, CopiesAreIndependent)
{
	BMessage original('orig');
	original.AddInt32("n", 1);
	original.AddString("s", "text");

	BMessage copy(original);
	// The copy now holds 1 and 2 under "n" while the original still holds only 1, so index 1
	// exists in one and not in the other.
	copy.AddInt32("n", 2);
	copy.what = 'copy';
	BMessage assigned;
	assigned.AddBool("old", true);
	assigned = copy;
	assigned.RemoveName("s");

	int32 value = 0;
	EXPECT_EQ(original.FindInt32("n", 1, &value), B_BAD_INDEX);
	EXPECT_EQ(copy.FindInt32("n", 1, &value), B_OK);
	EXPECT_EQ(value, 2);
	EXPECT_EQ(original.what, static_cast<uint32>('orig'));
	EXPECT_TRUE(copy.HasField("s"));
	EXPECT_FALSE(assigned.HasField("s"));
	EXPECT_FALSE(assigned.HasField("old"));
	EXPECT_EQ(assigned.what, static_cast<uint32>('copy'));
	EXPECT_EQ(assigned.RemoveName("s"), B_NAME_NOT_FOUND);

	// Emptying drops the fields but keeps the code.
	copy.MakeEmpty();
	EXPECT_TRUE(copy.IsEmpty());
	EXPECT_EQ(copy.what, static_cast<uint32>('copy'));
	EXPECT_EQ(original.CountFields(), 2);
}
