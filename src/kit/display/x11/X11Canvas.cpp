#include "X11Canvas.h"

#include <cairo-xlib.h>

#include <algorithm>
#include <cmath>

namespace kit {

X11Canvas::X11Canvas(Display* display, Window window, int width, int height)
	: fDisplay(display), fWidth(width), fHeight(height)
{
	int screen = DefaultScreen(display);
	fSurface = cairo_xlib_surface_create(display, window, DefaultVisual(display, screen), width,
		height);
}

X11Canvas::~X11Canvas()
{
	cairo_surface_finish(fSurface);
	cairo_surface_destroy(fSurface);
}

void X11Canvas::Present(cairo_surface_t* image, BRect dirty)
{
	// The dirty rectangle covers whole pixels: from its left edge's pixel to its right edge's.
	int left = std::max(0, static_cast<int>(std::floor(dirty.left)));
	int top = std::max(0, static_cast<int>(std::floor(dirty.top)));
	int right = std::min(fWidth - 1, static_cast<int>(std::ceil(dirty.right)));
	int bottom = std::min(fHeight - 1, static_cast<int>(std::ceil(dirty.bottom)));
	if (image == nullptr || right < left || bottom < top)
		return;
	cairo_t* cr = cairo_create(fSurface);
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_surface(cr, image, 0, 0);
	cairo_rectangle(cr, left, top, right - left + 1, bottom - top + 1);
	cairo_fill(cr);
	cairo_destroy(cr);
	cairo_surface_flush(fSurface);
	XFlush(fDisplay);
}

}  // namespace kit
