// Kit-internal: drawing into a window's (or pop-up's) image with cairo, in the kit's pixel
// convention: coordinates name pixels, and rectangles include their right and bottom edges, so
// FillRect(BRect(0, 0, 9, 9)) fills 10 by 10 pixels.
#pragma once

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>

#include <cairo.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kit {

struct GlyphImage;

class Painter {
public:
	explicit Painter(cairo_surface_t* target);
	~Painter();

	Painter(const Painter&) = delete;
	Painter& operator=(const Painter&) = delete;

	// Makes `origin` (in the target's coordinates) the point (0, 0) and allows drawing only
	// inside `clip` (also in the target's coordinates). Drops every clip pushed before.
	void SetView(BPoint origin, BRect clip);
	// Narrows drawing to `rect` (current coordinates) until the matching PopClip.
	void PushClip(BRect rect);
	void PopClip();

	void SetColor(rgb_color color);
	void FillRect(BRect rect);
	void StrokeRect(BRect rect);
	void StrokeLine(BPoint from, BPoint to);
	void FillEllipse(BRect rect);
	void StrokeEllipse(BRect rect);
	void FillTriangle(BPoint a, BPoint b, BPoint c);
	// Draws `text` with its baseline on the pixel row `baseline.y`, starting at `baseline.x`.
	void DrawString(const BFont& font, std::string_view text, BPoint baseline);

	cairo_t* Context() const { return fCairo; }

private:
	// Draws glyphs from the kit's own images of them where it can, which spares the process the
	// large glyph cache that cairo's glyph compositing sets up.
	void ShowGlyphs(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count);

	cairo_t* fCairo = nullptr;
	BPoint fOrigin;
	// For each clip pushed, whether it lies on fractions of a pixel; and how many clips in
	// effect do, the view's included.
	std::vector<bool> fPushedOnFractions;
	int fClipsOnFractions = 0;
	// Reused by every text drawn.
	std::vector<const GlyphImage*> fGlyphImages;
	std::vector<uint32_t> fMask;
};

}  // namespace kit
