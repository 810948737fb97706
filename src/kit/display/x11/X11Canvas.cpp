#include "X11Canvas.h"

#include <cairo-xlib.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kit {

namespace {

// Whether an ARGB32 pixel, as a 32-bit word, is the pixel of `visual` at `depth`: red, green and
// blue where its masks put them, and a ZPixmap of 32 bits per pixel at that depth.
bool TakesArgb32(Display* display, const Visual* visual, int depth)
{
	if ((depth != 24 && depth != 32) || visual->c_class != TrueColor
		|| visual->red_mask != 0xff0000 || visual->green_mask != 0x00ff00
		|| visual->blue_mask != 0x0000ff)
		return false;
	int count = 0;
	XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
	bool found = false;
	for (int i = 0; i < count && !found; i++)
		found = formats[i].depth == depth && formats[i].bits_per_pixel == 32;
	if (formats != nullptr)
		XFree(formats);
	return found;
}

}  // namespace

X11Canvas::X11Canvas(Display* display, Window window, int width, int height)
	: fDisplay(display), fWindow(window), fWidth(width), fHeight(height)
{
	int screen = DefaultScreen(display);
	Visual* visual = DefaultVisual(display, screen);
	int depth = DefaultDepth(display, screen);
	if (TakesArgb32(display, visual, depth)) {
		fDepth = depth;
		fGC = XCreateGC(display, window, 0, nullptr);
	} else {
		fSurface = cairo_xlib_surface_create(display, window, visual, width, height);
	}
}

X11Canvas::~X11Canvas()
{
	if (fGC != nullptr)
		XFreeGC(fDisplay, fGC);
	if (fSurface != nullptr) {
		cairo_surface_finish(fSurface);
		cairo_surface_destroy(fSurface);
	}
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

	if (fGC != nullptr) {
		cairo_surface_flush(image);
		// Only the part of the rectangle that the image has: it may be smaller than the window.
		right = std::min(right, cairo_image_surface_get_width(image) - 1);
		bottom = std::min(bottom, cairo_image_surface_get_height(image) - 1);
		if (right < left || bottom < top)
			return;
		// The image's own words in this machine's byte order; Xlib reorders them for a server
		// of the other order.
		constexpr int kOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
		XImage pixels{};
		pixels.width = cairo_image_surface_get_width(image);
		pixels.height = cairo_image_surface_get_height(image);
		pixels.format = ZPixmap;
		pixels.data = reinterpret_cast<char*>(cairo_image_surface_get_data(image));
		pixels.byte_order = kOrder;
		pixels.bitmap_unit = 32;
		pixels.bitmap_bit_order = kOrder;
		pixels.bitmap_pad = 32;
		pixels.depth = fDepth;
		pixels.bytes_per_line = cairo_image_surface_get_stride(image);
		pixels.bits_per_pixel = 32;
		pixels.red_mask = 0xff0000;
		pixels.green_mask = 0x00ff00;
		pixels.blue_mask = 0x0000ff;
		if (pixels.data == nullptr || XInitImage(&pixels) == 0)
			return;
		XPutImage(fDisplay, fWindow, fGC, &pixels, left, top, left, top,
			static_cast<unsigned int>(right - left + 1), static_cast<unsigned int>(bottom - top + 1));
		XFlush(fDisplay);
		return;
	}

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
