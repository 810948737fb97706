// Where the main window opens: the corner stored in the mode list file's "position" attribute,
// and the check that brings a window whose corner lies off the screen back onto it.
#pragma once

#include <Point.h>
#include <Rect.h>

// A stored corner as the window can use it. A damaged attribute may hold any bytes: a corner
// that is not a finite number is taken as (0, 0), and coordinates are kept within ±2^20 so that
// the window's frame and the on-screen check's move stay exact in float arithmetic (such a
// corner lies off any screen and the check brings it back).
BPoint usable_corner(BPoint corner);

// The move that the on-screen check makes: none when the screen contains the frame's top-left
// corner, otherwise the one that puts that corner 20 right of and 40 below the screen's.
BPoint onscreen_offset(const BRect& screen, const BRect& frame);
