// Puts the kit's pixels on an X window. On the common visual (24-bit TrueColor whose pixels
// are 32 bits of xRGB in host order, which is the kit's ARGB32 layout) the dirty rectangle goes
// to the server straight from the kit's image with PutImage: no copy in between, no shared
// memory segment, no extension to ask about. Any other visual goes through cairo's Xlib
// surface, which converts.
//
// The pixels go to a pixmap on the server, which becomes the window's background once it holds
// a whole image: the server then repaints any exposed part of the window from it by itself, so
// the window shows its last image at every moment, also while its thread is busy (a mode switch
// exposes every window). Each Show then shows the changed rectangles from the pixmap. The
// pixmap is the only whole copy of the window's pixels: the kit draws a few rows at a time.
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

	// Copies the pixels of `rect` (inclusive, in window coordinates) from `pixels`, whose
	// top-left pixel lies at `origin`, to the pixmap.
	void Put(cairo_surface_t* pixels, BPoint origin, BRect rect);
	// Shows each rectangle of `shown` from the pixmap on the window and sends the requests at
	// once, together. The first Show must come after the whole window has been put.
	void Show(std::span<const BRect> shown);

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
	void ShowRect(BRect dirty);
	// The `width` by `height` pixels at `left`, `top` of the window, from `pixels` at `origin`.
	void PutDirect(cairo_surface_t* pixels, BPoint origin, int left, int top, int width,
		int height);
	void PutConverted(cairo_surface_t* pixels, BPoint origin, int left, int top, int width,
		int height);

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
