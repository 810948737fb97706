// Puts the kit's pixels on an X window: the ARGB32 image that the kit draws is copied onto the
// window through cairo's Xlib surface, which converts to the window's visual and uses shared
// memory when the server offers it.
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
	cairo_surface_t* fSurface = nullptr;
	int fWidth = 0;
	int fHeight = 0;
};

}  // namespace kit
