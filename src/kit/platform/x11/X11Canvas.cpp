/*
 * Draws in two steps: Put copies pixels into a server-side pixmap, and Show makes them visible by
 * clearing parts of the window, which paints its background, the pixmap. The constructor picks the
 * route Put normally takes, a GC for XPutImage or a cairo surface. Put and Show both round and
 * clip rectangles through PixelsOf, so they agree on the pixels covered.
 */
#include "X11Canvas.h"

#include <cairo-xlib.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kit {

X11Canvas::X11Canvas(Display* display, Window window, int width, int height)
	: fDisplay(display),
	  fWindow(window),
	  fWidth(width),
	  fHeight(height)
{
	const int screen = DefaultScreen(display);
	fVisual = DefaultVisual(display, screen);
	fDepth = DefaultDepth(display, screen);
	// X refuses a pixmap with a zero side, so an empty window still gets one pixel.
	fPixmap = XCreatePixmap(display, window, static_cast<unsigned int>(std::max(1, width)),
		static_cast<unsigned int>(std::max(1, height)), static_cast<unsigned int>(fDepth));
	if (TakesImageAsIs(display, fVisual, fDepth))
		fGC = XCreateGC(display, fPixmap, 0, nullptr);
	else
		fSurface = cairo_xlib_surface_create(display, fPixmap, fVisual, width, height);
}

X11Canvas::~X11Canvas()
{
	if (fGC != nullptr)
		XFreeGC(fDisplay, fGC);
	if (fSurface != nullptr) {
		// Finishing ends cairo's use of the pixmap before it is freed, even if something else
		// still holds a reference to the surface.
		cairo_surface_finish(fSurface);
		cairo_surface_destroy(fSurface);
	}
	// The window keeps its background until it is destroyed.
	XFreePixmap(fDisplay, fPixmap);
}

bool X11Canvas::TakesImageAsIs(Display* display, Visual* visual, int depth)
{
	if (depth != 24 || visual->c_class != TrueColor || visual->red_mask != 0xff0000
		|| visual->green_mask != 0x00ff00 || visual->blue_mask != 0x0000ff)
		return false;
	int count = 0;
	XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
	bool thirtyTwoBits = false;
	// Depth 24 may be stored in 24 or 32 bits per pixel, and only 32 matches the kit's rows; a
	// null list leaves count at 0 and the answer false.
	for (int i = 0; i < count; i++) {
		if (formats[i].depth == depth)
			thirtyTwoBits = formats[i].bits_per_pixel == 32;
	}
	if (formats != nullptr)
		XFree(formats);
	return thirtyTwoBits;
}

void X11Canvas::Show(std::span<const BRect> shown)
{
	if (!fIsBackground) {
		// Until now the window had no background, so the server drew nothing into it on its own.
		XSetWindowBackgroundPixmap(fDisplay, fWindow, fPixmap);
		fIsBackground = true;
		// Zero width and height reach to the window's far edges, so the first call paints the
		// whole window and does not need `shown`.
		XClearArea(fDisplay, fWindow, 0, 0, 0, 0, False);
	} else {
		for (const BRect& rect : shown)
			ShowRect(rect);
	}
	XFlush(fDisplay);
}

bool X11Canvas::PixelsOf(BRect dirty, int width, int height, PixelRect* pixels)
{
	// The dirty rectangle covers whole pixels: from its left edge's pixel to its right edge's.
	pixels->left = std::max(0, static_cast<int>(std::floor(dirty.left)));
	// Edges round outwards and clip to the area: in a width of 8, 2.5 to 7.2 becomes 2 to 7, while
	// -3 to -1 becomes 0 to -1, which counts as no pixels.
	pixels->top = std::max(0, static_cast<int>(std::floor(dirty.top)));
	pixels->right = std::min(width - 1, static_cast<int>(std::ceil(dirty.right)));
	pixels->bottom = std::min(height - 1, static_cast<int>(std::ceil(dirty.bottom)));
	return pixels->right >= pixels->left && pixels->bottom >= pixels->top;
}

void X11Canvas::ShowRect(BRect dirty)
{
	PixelRect pixels;
	if (!PixelsOf(dirty, fWidth, fHeight, &pixels))
		return;
	XClearArea(fDisplay, fWindow, pixels.left, pixels.top,
		static_cast<unsigned int>(pixels.right - pixels.left + 1),
		static_cast<unsigned int>(pixels.bottom - pixels.top + 1), False);
}

void X11Canvas::Put(cairo_surface_t* pixels, BPoint origin, BRect rect)
{
	if (pixels == nullptr)
		return;
	// Only pixels that both the window and `pixels` hold.
	const BRect held(origin.x, origin.y, origin.x + cairo_image_surface_get_width(pixels) - 1,
		origin.y + cairo_image_surface_get_height(pixels) - 1);
	PixelRect covered;
	if (!PixelsOf(rect, fWidth, fHeight, &covered))
		return;
	// With a 16-row image at y 32, `held` spans rows 32 to 47, so a request for rows 40 to 60
	// copies 40 to 47.
	const BRect inside = BRect(covered.left, covered.top, covered.right, covered.bottom) & held;
	if (!inside.IsValid())
		return;
	const int left = static_cast<int>(inside.left);
	const int top = static_cast<int>(inside.top);
	const int width = static_cast<int>(inside.right) - left + 1;
	const int height = static_cast<int>(inside.bottom) - top + 1;
	if (fGC != nullptr && cairo_image_surface_get_format(pixels) == CAIRO_FORMAT_ARGB32)
		PutDirect(pixels, origin, left, top, width, height);
	else
		PutConverted(pixels, origin, left, top, width, height);
}

void X11Canvas::PutDirect(cairo_surface_t* image, BPoint origin, int left, int top, int width,
	int height)
{
	// Describes the kit's image in place; Xlib copies the rectangle's rows into the request
	// (swapping bytes for a server of the other byte order).
	XImage described{};
	described.width = cairo_image_surface_get_width(image);
	described.height = cairo_image_surface_get_height(image);
	described.format = ZPixmap;
	described.data = reinterpret_cast<char*>(cairo_image_surface_get_data(image));
	described.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
	described.bitmap_unit = 32;
	described.bitmap_bit_order = described.byte_order;
	described.bitmap_pad = 32;
	described.depth = fDepth;
	described.bytes_per_line = cairo_image_surface_get_stride(image);
	described.bits_per_pixel = 32;
	described.red_mask = fVisual->red_mask;
	described.green_mask = fVisual->green_mask;
	described.blue_mask = fVisual->blue_mask;
	if (described.data == nullptr || XInitImage(&described) == 0) {
		PutConverted(image, origin, left, top, width, height);
		return;
	}
	// Source coordinates count from the image's corner: window row 40 with the origin at 32 reads
	// image row 8.
	XPutImage(fDisplay, fPixmap, fGC, &described, left - static_cast<int>(origin.x),
		top - static_cast<int>(origin.y), left, top, static_cast<unsigned int>(width),
		static_cast<unsigned int>(height));
}

void X11Canvas::PutConverted(cairo_surface_t* image, BPoint origin, int left, int top, int width,
	int height)
{
	// On the common visual the surface is made only when this fallback is first needed, then kept
	// until the destructor.
	if (fSurface == nullptr)
		fSurface = cairo_xlib_surface_create(fDisplay, fPixmap, fVisual, fWidth, fHeight);
	cairo_t* cr = cairo_create(fSurface);
	// SOURCE replaces the pixmap's pixels; the default operator would blend translucent ones with
	// the previous image.
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_surface(cr, image, origin.x, origin.y);
	cairo_rectangle(cr, left, top, width, height);
	cairo_fill(cr);
	cairo_destroy(cr);
	// Hands any drawing cairo still holds to Xlib ahead of the XClearArea requests in Show.
	cairo_surface_flush(fSurface);
}

}  // namespace kit
