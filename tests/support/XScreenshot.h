// Screenshots of a test X server's windows (XGetImage) as cairo images, and their comparison.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <memory>
#include <string>

namespace kit::testing {

struct CairoSurfaceDeleter {
	void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoImage = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// The window's pixels as an opaque ARGB32 image, or null when the window cannot be read (not
// viewable, gone).
CairoImage CaptureWindow(Display* display, Window window);
CairoImage LoadPng(const std::string& path);
bool WritePng(cairo_surface_t* image, const std::string& path);

struct ImageDifference {
	bool sameSize = false;
	// Pixels whose colour differs in any channel, and the largest difference of one channel.
	long differingPixels = 0;
	int largestChannelDelta = 0;
};

// Compares the colour of two images pixel by pixel (alpha is ignored: screenshots are opaque).
ImageDifference CompareImages(cairo_surface_t* a, cairo_surface_t* b);

}  // namespace kit::testing
