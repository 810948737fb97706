// Puts the kit's pixels on an X window. On the usual 24- and 32-bit TrueColor visuals the ARGB32
// image that the kit draws already holds the window's pixels, and is put with XPutImage as it
// stands; any other visual goes through cairo's Xlib surface, which converts. cairo's surface
// costs a dozen round trips on each new connection (every window has its own) and keeps caches
// of its own for it, which is why it is not used where it is not needed.
#pragma once

#include <Rect.h>

#include <X11/Xlib.h>
#include <cairo.h>

namespace kit {

class X11Canvas {
public:
	X11Canvas(Display* display, Window window, int width, int height);
	~X11Canvas();

	X11Canvas(const X11Canvas&) = delete;
	X11Canvas& operator=(const X11Canvas&) = delete;

	// Copies `dirty` (inclusive, in window coordinates) of `image` onto the window and sends the
	// request at once.
	void Present(cairo_surface_t* image, BRect dirty);

private:
	Display* fDisplay = nullptr;
	Window fWindow = None;
	// The direct way: the visual's depth and a GC; no fSurface.
	int fDepth = 0;
	GC fGC = nullptr;
	cairo_surface_t* fSurface = nullptr;
	int fWidth = 0;
	int fHeight = 0;
};

}  // namespace kit
