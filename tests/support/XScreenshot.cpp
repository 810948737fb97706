/*
 * Turns a window's contents into a cairo image and measures how far two images differ. The X side
 * runs under an error trap, because a window can vanish between two requests. Pixels are
 * normalised to 8 bits per channel, so captures from servers of different depth can be compared
 * with each other or with an image loaded from a PNG.
 */
#include "XScreenshot.h"

#include <x11/X11ErrorTrap.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kit::testing {
namespace {

// Scales the bits of `pixel` under `mask` to 0..255.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
	// A zero mask has to leave early: counting its trailing zeros is undefined, and the maximum
	// below would be a zero divisor.
	if (mask == 0)
		return 0;
	int shift = __builtin_ctzl(mask);
	unsigned long maximum = mask >> shift;
	// With the 5-bit mask 0xf800, shift is 11 and maximum 31, so a field value of 16 becomes 16 *
	// 255 / 31 = 131, and 31 becomes 255.
	return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

CairoImage CaptureWindow(Display* display, Window window)
{
	XWindowAttributes attributes{};
	XImage* image = nullptr;
	{
		// The window may go away at any moment, so errors are checked after both requests; each
		// failure ends in a null result.
		X11ErrorTrap trap(display);
		if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.Sync() != B_OK
			|| attributes.map_state != IsViewable)
			return nullptr;
		image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes,
			ZPixmap);
		if (trap.Sync() != B_OK || image == nullptr) {
			// An image can exist although the trap saw an error, so it is freed before giving up.
			if (image != nullptr)
				XDestroyImage(image);
			return nullptr;
		}
	}
	CairoImage result(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, attributes.width,
		attributes.height));
	cairo_surface_flush(result.get());
	unsigned char* data = cairo_image_surface_get_data(result.get());
	int stride = cairo_image_surface_get_stride(result.get());
	const Visual* visual = attributes.visual;
	for (int y = 0; y < attributes.height; y++) {
		auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
		for (int x = 0; x < attributes.width; x++) {
			// XGetPixel hides the image's byte order and bits per pixel; the visual's masks then
			// pick out the channels.
			unsigned long pixel = XGetPixel(image, x, y);
			row[x] = 0xff000000u | Channel(pixel, visual->red_mask) << 16
				| Channel(pixel, visual->green_mask) << 8 | Channel(pixel, visual->blue_mask);
		}
	}
	// Cairo must be told that the pixels were written behind its back, as the flush above told it
	// to finish its own drawing first.
	cairo_surface_mark_dirty(result.get());
	XDestroyImage(image);
	return result;
}

CairoImage LoadPng(const std::string& path)
{
	CairoImage image(cairo_image_surface_create_from_png(path.c_str()));
	// Cairo reports a failed load through an error surface, not a null pointer, so the status
	// decides.
	if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
		return nullptr;
	return image;
}

bool WritePng(cairo_surface_t* image, const std::string& path)
{
	return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

ImageDifference CompareImages(cairo_surface_t* a, cairo_surface_t* b)
{
	ImageDifference difference;
	int width = cairo_image_surface_get_width(a);
	int height = cairo_image_surface_get_height(a);
	difference.sameSize = width == cairo_image_surface_get_width(b)
		&& height == cairo_image_surface_get_height(b);
	// The counts stay 0 here, so a caller has to look at sameSize before reading them as a match.
	if (!difference.sameSize)
		return difference;
	cairo_surface_flush(a);
	cairo_surface_flush(b);
	const unsigned char* dataA = cairo_image_surface_get_data(a);
	const unsigned char* dataB = cairo_image_surface_get_data(b);
	int strideA = cairo_image_surface_get_stride(a);
	int strideB = cairo_image_surface_get_stride(b);
	for (int y = 0; y < height; y++) {
		// Rows are found by stride, which may differ between the images; both need 32-bit pixels.
		auto* rowA = reinterpret_cast<const uint32_t*>(dataA + y * strideA);
		auto* rowB = reinterpret_cast<const uint32_t*>(dataB + y * strideB);
		for (int x = 0; x < width; x++) {
			int largest = 0;
			// Shifts 0, 8 and 16 cover blue, green and red. 0xff102030 against 0xff122030 gives a
			// largest delta of 2 and counts as one differing pixel.
			for (int shift = 0; shift < 24; shift += 8) {
				int delta = std::abs(static_cast<int>((rowA[x] >> shift) & 0xff)
					- static_cast<int>((rowB[x] >> shift) & 0xff));
				largest = std::max(largest, delta);
			}
			if (largest > 0)
				difference.differingPixels++;
			difference.largestChannelDelta = std::max(difference.largestChannelDelta, largest);
		}
	}
	return difference;
}

}  // namespace kit::testing
