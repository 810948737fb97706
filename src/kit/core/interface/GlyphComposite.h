// Kit-internal: draws the images of glyphs onto a cairo context the way cairo's image compositor
// draws glyphs, without cairo's glyph compositing and the glyph cache it sets up for it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace kit {

struct GlyphImage;

// Draws `count` glyphs of `font` (origins in user space; images[i] is glyph i's) in the context's
// source and through its clip: the glyphs cairo would keep are added into one 8-bit mask over
// their extents, each at its origin rounded to the nearest pixel, and the source is painted
// through the mask. That is what cairo does when glyphs overlap, and gives its pixels when they
// do not, since cairo then composites them one by one onto pixels that no other glyph touches.
// False, with nothing drawn, for glyphs whose images overlap where cairo may not use a mask. The
// context's matrix must be a translation. `mask` is a buffer that calls may share.
bool CompositeGlyphs(cairo_t* cairo, cairo_scaled_font_t* font, const cairo_glyph_t* glyphs,
	const GlyphImage* const* images, int count, std::vector<uint32_t>& mask);

}  // namespace kit
