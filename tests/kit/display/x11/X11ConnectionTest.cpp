// A connection that reads no keys opens without the keyboard extension, and the process's other
// connections keep it: Xlib's switch for it is set only around that one open.
#include <gtest/gtest.h>

#include <x11/X11Connection.h>

#include <XvfbEnvironment.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

using kit::X11Connection;

namespace {

std::unique_ptr<X11Connection> Connect(X11Connection::Keyboard keyboard)
{
	std::string error;
	std::unique_ptr<X11Connection> connection =
		X11Connection::Open(XvfbEnvironment::DisplayName().c_str(), &error, keyboard);
	EXPECT_NE(connection, nullptr) << error;
	return connection;
}

// The key that types "a", as the keyboard extension reads it (NoSymbol without the extension).
KeySym KeyboardExtensionSymbol(Display* display)
{
	return XkbKeycodeToKeysym(display, XKeysymToKeycode(display, XK_a), 0, 0);
}

TEST(X11Connection, OnlyTheConnectionThatReadsNoKeysGoesWithoutTheKeyboardExtension)
{
	std::unique_ptr<X11Connection> keyless = Connect(X11Connection::Keyboard::kNotRead);
	std::unique_ptr<X11Connection> keyed = Connect(X11Connection::Keyboard::kRead);
	ASSERT_NE(keyless, nullptr);
	ASSERT_NE(keyed, nullptr);
	EXPECT_EQ(KeyboardExtensionSymbol(keyless->Get()), static_cast<KeySym>(NoSymbol));
	EXPECT_EQ(KeyboardExtensionSymbol(keyed->Get()), static_cast<KeySym>(XK_a));
	// The core keyboard mapping serves both.
	EXPECT_NE(XKeysymToKeycode(keyless->Get(), XK_a), 0);
}

}  // namespace
