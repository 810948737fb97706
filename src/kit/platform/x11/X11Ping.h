// The idle barrier between a test driver and the program's windows.
//
// A test that injects input with XTest must know when the program has handled it; XSync on the
// test's own connection proves only that the server has passed the events on. So every window
// (and every open menu) of the program answers a "ping":
//
//   1. The driver selects PropertyChangeMask on the window.
//   2. It sends the window a ClientMessage with XSendEvent(display, window, False, NoEventMask):
//        message_type  the atom "_SCANWRIGHT_PING"
//        format        32
//        data.l[0]     a sequence number, 1 to 2^32 - 1, new for every ping
//        data.l[1..4]  0
//   3. The window's thread takes the ping after every event the server delivered to it before,
//      and answers once every message queued on the window so far, and every message their
//      handling queued, has been handled and the window has been drawn: it sets the property
//      "_SCANWRIGHT_PING_ANSWER" on the same window, type CARDINAL, format 32, one item, the
//      sequence number (replacing the previous answer).
//   4. The driver waits for the PropertyNotify (state PropertyNewValue) of that property and
//      reads it back: the answer carries its sequence number.
//
// A window that is busy (the main window while the confirmation question waits for its answer)
// answers only once it is idle again; a driver waits with a timeout.
//
// Under a click-to-focus window manager the server holds a click on a window it manages until
// the window manager has handled the press and lets it through (its passive grab freezes the
// pointer meanwhile), and a ping sent in that time overtakes the click. After a click a driver
// first makes a round trip through the window manager, then pings.
#pragma once

namespace kit {

inline constexpr const char* kPingMessageName = "_SCANWRIGHT_PING";
inline constexpr const char* kPingAnswerName = "_SCANWRIGHT_PING_ANSWER";

}  // namespace kit
