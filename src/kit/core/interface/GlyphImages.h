// Kit-internal: the coverage images of a scaled font's glyphs, rendered from its FreeType face
// exactly as cairo's FreeType backend renders them for grey antialiasing, so that text the kit
// composites itself has the pixels cairo would give it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>

namespace kit {

struct GlyphImage {
	// False when the glyph is not an outline that renders to 8-bit grey (or FreeType could not
	// load it): cairo then has to draw it.
	bool usable = false;
	// The image's top-left pixel relative to the glyph's origin, and its size; an empty glyph
	// (a space) has no pixels.
	int left = 0;
	int top = 0;
	int width = 0;
	int height = 0;
	// A multiple of 4 bytes, as pixman requires of an 8-bit image.
	int stride = 0;
	std::unique_ptr<uint32_t[]> pixels;
	// The glyph's ink box relative to its origin, in cairo's 24.8 fixed point, as cairo derives
	// it from the glyph's metrics: left, top, right, bottom.
	int32_t box[4] = {};
};

// The images of one scaled font's glyphs, each rendered the first time it is asked for and kept
// for the font's lifetime at the same address. Not thread-safe: the caller serialises every use
// of the font's face, cairo's included, since cairo_ft_scaled_font_lock_face does not keep the
// face locked.
class GlyphImages {
public:
	// `loadFlags` are the FT_Load_Glyph flags cairo uses for the font.
	GlyphImages(cairo_scaled_font_t* font, int32_t loadFlags);

	const GlyphImage& Get(unsigned long index);

private:
	cairo_scaled_font_t* fFont = nullptr;
	int32_t fLoadFlags = 0;
	std::map<unsigned long, GlyphImage> fImages;
};

}  // namespace kit
