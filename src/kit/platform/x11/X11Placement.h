// Where a top-level window goes when it is shown: wholly on the X screen, together with the
// frame a window manager puts around it. The window's place stays its content's (the kit's
// frame), so a window that already fits, with its frame, is left where it is and a stored
// place does not creep by the frame's size from one start to the next.
#pragma once

#include "X11Connection.h"

#include <Rect.h>

#include <X11/Xlib.h>

namespace kit {

// The widths of a window manager's frame on each side of the content (_NET_FRAME_EXTENTS).
struct FrameExtents {
	long left = 0;
	long right = 0;
	long top = 0;
	long bottom = 0;
};

// The frame the window manager puts (or will put, once it is mapped) around `window`; none
// without a window manager (`managed` false: HasWindowManager, asked by the caller), or when it
// does not say within a short while.
FrameExtents frame_extents(X11Connection& connection, Window window, bool managed);

// The X screen's area (the root window's, which a mode switch resizes), inclusive.
BRect x_screen_frame(X11Connection& connection);

// The top-left corner that puts `content` and its frame on `screen`, moving it as little as
// possible; where it does not fit, its frame's top-left corner is kept on the screen (the title
// bar, by which it is moved and closed).
BPoint place_on_screen(BRect content, const FrameExtents& extents, BRect screen);

}  // namespace kit
