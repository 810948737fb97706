// X errors land on the request that caused them, or are reported; none ends the program, but a
// lost connection does, with one line.
#include <gtest/gtest.h>

#include <x11/X11Connection.h>
#include <x11/X11ErrorTrap.h>

#include <XvfbEnvironment.h>
#include <XvfbServer.h>

#include <X11/Xproto.h>

#include <algorithm>

using kit::X11Connection;
using kit::X11ErrorTrap;

namespace {

// A window id that no client has made.
constexpr Window kNoSuchWindow = 0x1fffff0;

std::unique_ptr<X11Connection> Connect(const std::string& name)
{
	std::string error;
	std::unique_ptr<X11Connection> connection = X11Connection::Open(name.c_str(), &error);
	EXPECT_NE(connection, nullptr) << error;
	return connection;
}

}  // namespace

TEST(X11ErrorTrapTest, ErrorLandsOnTheTrapAroundTheRequest)
{
	auto connection = Connect(XvfbEnvironment::DisplayName());
	ASSERT_NE(connection, nullptr);
	Display* display = connection->Get();

	X11ErrorTrap outer(display);
	XMapWindow(display, kNoSuchWindow);
	{
		X11ErrorTrap inner(display);
		EXPECT_EQ(inner.Sync(), B_OK) << "an earlier request's error is not the inner's";
		XUnmapWindow(display, kNoSuchWindow);
		EXPECT_EQ(inner.Sync(), B_BAD_VALUE);
		EXPECT_EQ(inner.ErrorCode(), BadWindow);
		EXPECT_EQ(inner.RequestCode(), X_UnmapWindow);
	}
	EXPECT_EQ(outer.Sync(), B_BAD_VALUE);
	EXPECT_EQ(outer.ErrorCode(), BadWindow);
	EXPECT_EQ(outer.RequestCode(), X_MapWindow);
	EXPECT_EQ(outer.Describe().rfind("BadWindow", 0), 0u) << outer.Describe();
}

TEST(X11ErrorTrapTest, UntrappedErrorIsReportedAndTheProgramGoesOn)
{
	auto connection = Connect(XvfbEnvironment::DisplayName());
	ASSERT_NE(connection, nullptr);
	::testing::internal::CaptureStderr();
	XMapWindow(connection->Get(), kNoSuchWindow);
	XSync(connection->Get(), False);
	std::string reported = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(reported.find("scanwright: X error: BadWindow"), std::string::npos) << reported;
	EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1);
}

TEST(X11ConnectionTest, UnreachableDisplayIsRefusedWithTheReason)
{
	std::string error;
	EXPECT_EQ(X11Connection::Open(":9999", &error), nullptr);
	EXPECT_EQ(error, "cannot open the X display \":9999\"");
}

// Connects and makes a request while the server goes away. Depending on the moment, Xlib reads
// the end of the connection or writes into a socket without a reader; neither may end the
// process otherwise than by the one line (the write would raise SIGPIPE).
void UseAConnectionThatIsLost(kit::testing::XvfbServer& doomed)
{
	auto connection = Connect(doomed.DisplayName());
	doomed.Stop();
	XSync(connection->Get(), False);
}

TEST(X11ConnectionDeathTest, LostConnectionEndsTheProgramWithOneLine)
{
	kit::testing::XvfbServer doomed;
	ASSERT_TRUE(doomed.Running()) << doomed.Error();
	EXPECT_EXIT(UseAConnectionThatIsLost(doomed), ::testing::ExitedWithCode(1),
		"^Scanwright: lost the connection to the X display :[0-9]+\n$");
}
