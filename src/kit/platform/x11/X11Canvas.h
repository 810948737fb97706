// Puts the kit's pixels on an X window. On the common visual (24-bit TrueColor whose pixels
// are 32 bits of xRGB in host order, which is the kit's ARGB32 layout) the dirty rectangle goes
// to the server straight from the kit's image with PutImage: no copy in between, no shared
// memory segment, no extension to ask about. Any other visual goes through cairo's Xlib
// surface, which converts.
//
// The pixels go to a pixmap on the server, which becomes the window's background once it holds
// a whole image: the server then repaints any exposed part of the window from it by itself, so
// the window shows its last image at every moment, also while its thread is busy (a mode switch
// exposes every window). Each Present then shows the changed rectangles from the pixmap.
#pragma once

#include <Rect.h>

#include <X11/Xlib.h>
#include <cairo.h>

#include <span>

namespace kit {

class X11Canvas {
public:
	X11Canvas(Display* display, Window window, int width, int height);
	~X11Canvas();

	X11Canvas(const X11Canvas&) = delete;
	X11Canvas& operator=(const X11Canvas&) = delete;

	// Copies each rectangle of `dirty` (inclusive, in window coordinates) of `image` onto the
	// window and sends the requests at once, together. The first image must be whole.
	void Present(cairo_surface_t* image, std::span<const BRect> dirty);

private:
	// Whether the window's visual takes the kit's pixels as they are.
	static bool TakesImageAsIs(Display* display, Visual* visual, int depth);
	// The pixels that `dirty` covers within a width by height area, inclusive; false when none.
	struct PixelRect {
		int left = 0;
		int top = 0;
		int right = -1;
		int bottom = -1;
	};
	static bool PixelsOf(BRect dirty, int width, int height, PixelRect* pixels);
	// Shows the pixels of `dirty` from the pixmap on the window.
	void Show(BRect dirty);
	void Put(cairo_surface_t* image, BRect dirty);
	void PutDirect(cairo_surface_t* image, int left, int top, int width, int height);
	void PutConverted(cairo_surface_t* image, int left, int top, int width, int height);

	Display* fDisplay = nullptr;
	Window fWindow = None;
	Pixmap fPixmap = None;
	bool fIsBackground = false;
	Visual* fVisual = nullptr;
	int fDepth = 0;
	GC fGC = nullptr;
	// For other visuals only: on the pixmap.
	cairo_surface_t* fSurface = nullptr;
	int fWidth = 0;
	int fHeight = 0;
};

}  // namespace kit
