/*
 * Turns the kit's inclusive rectangles, lines and text into cairo paths and glyphs on one target
 * image. The constructor saves a base state; SetView returns to it and applies a clip and an
 * origin, and each pushed clip nests one more cairo save, with fPushedOnFractions recording the
 * depth. The same record keeps a count of clips on fractional pixels, which decides whether text
 * may be composited from the kit's own glyph images or has to go through cairo.
 */
#include "Painter.h"

#include "FontCache.h"
#include "GlyphComposite.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>

namespace kit {

Painter::Painter(cairo_surface_t* target)
	: fCairo(cairo_create(target))
{
	cairo_set_line_width(fCairo, 1.0);
	cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_DEFAULT);
	// The base that SetView restores; without it the first SetView would restore a state never
	// saved, and cairo would put the context into an error state.
	cairo_save(fCairo);
}

Painter::~Painter()
{
	cairo_destroy(fCairo);
}

namespace {

bool OnFractions(BRect rect)
{
	return std::floor(rect.left) != rect.left || std::floor(rect.top) != rect.top
		|| std::floor(rect.right) != rect.right || std::floor(rect.bottom) != rect.bottom;
}

}  // namespace

void Painter::SetView(BPoint origin, BRect clip)
{
	// Each clip still pushed holds a cairo save, so these are unwound first; the restore after the
	// loop then reaches the view's own save.
	for (; !fPushedOnFractions.empty(); fPushedOnFractions.pop_back())
		cairo_restore(fCairo);
	cairo_restore(fCairo);
	cairo_save(fCairo);
	// The clip is set before the translation because it is given in the target's coordinates.
	cairo_rectangle(fCairo, clip.left, clip.top, clip.Width() + 1, clip.Height() + 1);
	cairo_clip(fCairo);
	cairo_translate(fCairo, origin.x, origin.y);
	fOrigin = origin;
	fClipsOnFractions = OnFractions(clip) ? 1 : 0;
}

void Painter::PushClip(BRect rect)
{
	cairo_save(fCairo);
	// What counts is where the edges land on the target: a rectangle at 0.5 under an origin of 0.5
	// lies on whole pixels.
	const bool onFractions = OnFractions(rect.OffsetByCopy(fOrigin.x, fOrigin.y));
	fPushedOnFractions.push_back(onFractions);
	fClipsOnFractions += onFractions ? 1 : 0;
	cairo_rectangle(fCairo, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
	cairo_clip(fCairo);
}

void Painter::PopClip()
{
	// An unmatched call is ignored, as the restore would otherwise undo the view's own clip and
	// origin.
	if (fPushedOnFractions.empty())
		return;
	cairo_restore(fCairo);
	fClipsOnFractions -= fPushedOnFractions.back() ? 1 : 0;
	fPushedOnFractions.pop_back();
}

void Painter::SetColor(rgb_color color)
{
	// Alpha is ignored: controls paint opaque colours, as a fill colour with alpha 0 is still
	// meant to be seen.
	cairo_set_source_rgb(fCairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

void Painter::FillRect(BRect rect)
{
	if (!rect.IsValid())
		return;
	cairo_rectangle(fCairo, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
	cairo_fill(fCairo);
}

void Painter::StrokeRect(BRect rect)
{
	if (!rect.IsValid())
		return;
	// A line one pixel wide covers whole pixels only when centred on them: BRect(0, 0, 9, 9) is
	// traced from 0.5 to 9.5 and so paints pixels 0 to 9.
	cairo_rectangle(fCairo, rect.left + 0.5, rect.top + 0.5, rect.Width(), rect.Height());
	cairo_stroke(fCairo);
}

void Painter::StrokeLine(BPoint from, BPoint to)
{
	// Straight lines become filled rectangles one pixel thick with both ends included. The corners
	// are sorted because FillRect ignores a rectangle whose edges are reversed.
	if (from.x == to.x || from.y == to.y) {
		FillRect(BRect(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
			std::max(from.y, to.y)));
		return;
	}
	cairo_move_to(fCairo, from.x + 0.5, from.y + 0.5);
	cairo_line_to(fCairo, to.x + 0.5, to.y + 0.5);
	cairo_set_line_cap(fCairo, CAIRO_LINE_CAP_SQUARE);
	cairo_stroke(fCairo);
	cairo_set_line_cap(fCairo, CAIRO_LINE_CAP_BUTT);
}

namespace {

void EllipsePath(cairo_t* cairo, BRect rect, double inset)
{
	const double width = rect.Width() + 1 - 2 * inset;
	const double height = rect.Height() + 1 - 2 * inset;
	if (width <= 0 || height <= 0)
		return;
	// A unit circle is scaled to the ellipse, and the scale is undone before the caller strokes,
	// or the line width would be stretched with it. StrokeEllipse insets by 0.5 so the line's
	// outer edge meets the rectangle.
	cairo_save(cairo);
	cairo_translate(cairo, rect.left + inset + width / 2, rect.top + inset + height / 2);
	cairo_scale(cairo, width / 2, height / 2);
	cairo_new_sub_path(cairo);
	cairo_arc(cairo, 0, 0, 1, 0, 2 * 3.14159265358979323846);
	cairo_restore(cairo);
}

}  // namespace

void Painter::FillEllipse(BRect rect)
{
	EllipsePath(fCairo, rect, 0);
	cairo_fill(fCairo);
}

void Painter::StrokeEllipse(BRect rect)
{
	EllipsePath(fCairo, rect, 0.5);
	cairo_stroke(fCairo);
}

void Painter::FillTriangle(BPoint a, BPoint b, BPoint c)
{
	cairo_move_to(fCairo, a.x + 0.5, a.y + 0.5);
	cairo_line_to(fCairo, b.x + 0.5, b.y + 0.5);
	cairo_line_to(fCairo, c.x + 0.5, c.y + 0.5);
	cairo_close_path(fCairo);
	// The path runs through pixel centres, so the fill alone would cover the edge pixels only in
	// part; the stroke completes them.
	cairo_fill_preserve(fCairo);
	cairo_stroke(fCairo);
}

void Painter::DrawString(const BFont& font, std::string_view text, BPoint baseline)
{
	if (text.empty())
		return;
	cairo_scaled_font_t* scaled = ScaledFont(StyleOf(font), font.Size());
	// The baseline is the bottom edge of the row `baseline.y`.
	const double x = baseline.x;
	const double y = baseline.y + 1;
	// Plain ASCII, most of what is drawn, goes straight to its glyphs.
	constexpr size_t kGlyphsAtHand = 64;
	cairo_glyph_t glyphs[kGlyphsAtHand];
	// The byte count serves as the glyph count here, one glyph to each ASCII byte. Longer text, or
	// text AsciiGlyphs refuses, is made valid UTF-8 and laid out in full below.
	if (text.size() <= kGlyphsAtHand && AsciiGlyphs(scaled, text, x, y, glyphs)) {
		ShowGlyphs(scaled, glyphs, static_cast<int>(text.size()));
		return;
	}
	const std::vector<cairo_glyph_t> laidOut = TextGlyphs(scaled, ValidUtf8(text), x, y);
	ShowGlyphs(scaled, laidOut.data(), static_cast<int>(laidOut.size()));
}

void Painter::ShowGlyphs(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count)
{
	if (count == 0)
		return;
	// Through a clip on fractions of a pixel cairo blends glyphs with the clip's edges in an
	// order of its own, which a mask painted through the clip does not repeat to the bit.
	fGlyphImages.resize(static_cast<size_t>(count));
	// Either step may refuse, and cairo then draws the whole run.
	if (fClipsOnFractions == 0 && GlyphImagesOf(font, glyphs, count, fGlyphImages.data())
		&& CompositeGlyphs(fCairo, font, glyphs, fGlyphImages.data(), count, fMask)) {
		return;
	}
	ShowGlyphsWithCairo(fCairo, font, glyphs, count);
}

}  // namespace kit
