// Kit-internal: the two faces of the kit's fonts, loaded once per process, and the cairo scaled
// fonts that both measure and draw text, so that a width measured is the width drawn.
#pragma once

#include <SupportDefs.h>

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

class BFont;

namespace kit {

struct GlyphImage;

struct FontMetrics {
	float ascent = 0;
	float descent = 0;
	float leading = 0;
	// Height of a capital letter above the baseline, in whole pixels.
	float capHeight = 0;
};

enum class FaceStyle {
	Regular,
	Bold,
};

FaceStyle StyleOf(const BFont& font);

// The scaled font for `style` at `size` pixels; owned by the cache, valid for the process's
// lifetime, safe to use from any thread.
cairo_scaled_font_t* ScaledFont(FaceStyle style, float size);
// Fills `glyphs` (room for text.size()) with the glyphs of `text` in `font`, the first at (x, y),
// exactly as cairo_show_text would lay them out, from a table made once per font; false when the
// text is not printable ASCII or the font is not one that the table can lay out.
bool AsciiGlyphs(cairo_scaled_font_t* font, std::string_view text, double x, double y,
	cairo_glyph_t* glyphs);
// The glyphs of `text` (valid UTF-8) in `font`, the first at (x, y), as cairo_show_text lays
// them out; none when cairo cannot.
std::vector<cairo_glyph_t> TextGlyphs(cairo_scaled_font_t* font, const std::string& text,
	double x, double y);
// Fills images[i] with the image of glyphs[i] in `font`, rendered as cairo renders it, and is
// true, when `font` is one of the kit's own faces and cairo renders all the glyphs that way;
// else false, and cairo must draw them (ShowGlyphsWithCairo). The images live as long as the
// process.
bool GlyphImagesOf(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count,
	const GlyphImage** images);
// Draws the glyphs with cairo's own glyph compositing, safely beside the other threads that use
// the kit's faces.
void ShowGlyphsWithCairo(cairo_t* cairo, cairo_scaled_font_t* font, const cairo_glyph_t* glyphs,
	int count);
// The file the face was loaded from (empty when no font file could be found).
const std::string& FontFile(FaceStyle style);

// Width of `text` (any bytes: malformed UTF-8 is measured as U+FFFD) in pixels.
float TextWidth(FaceStyle style, float size, std::string_view text);
FontMetrics Metrics(FaceStyle style, float size);

// The x offset of every character boundary of `text` (valid UTF-8): element i is the offset
// of the boundary at byte i when i starts a character, so offsets.size() == text.size() + 1
// and offsets.back() is the text's width. Entries inside a character repeat its start.
std::vector<float> CharacterOffsets(FaceStyle style, float size, std::string_view text);

}  // namespace kit
