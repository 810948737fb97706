#include "GlyphImages.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>

namespace kit {
namespace {

// 26.6 fixed point (FreeType's) to 24.8 (cairo's): exact.
constexpr int32_t kFixedPer26Dot6 = 4;

// The loaded glyph in the face's slot, rendered as cairo renders an outline glyph for grey
// antialiasing: nothing when the outline's box, rounded out to whole pixels, is empty;
// otherwise FreeType's normal rendering, copied row by row into a buffer of 4-byte rows, placed
// by the bitmap's left and top bearings.
GlyphImage RenderLoaded(FT_GlyphSlot slot)
{
	GlyphImage image;
	const FT_Glyph_Metrics& metrics = slot->metrics;
	image.box[0] = static_cast<int32_t>(metrics.horiBearingX * kFixedPer26Dot6);
	image.box[1] = static_cast<int32_t>(-metrics.horiBearingY * kFixedPer26Dot6);
	image.box[2] = static_cast<int32_t>((metrics.horiBearingX + metrics.width) * kFixedPer26Dot6);
	image.box[3] = static_cast<int32_t>((metrics.height - metrics.horiBearingY) * kFixedPer26Dot6);
	if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
		return image;

	FT_BBox cbox;
	FT_Outline_Get_CBox(&slot->outline, &cbox);
	const FT_Pos width = ((cbox.xMax + 63) & -64) - (cbox.xMin & -64);
	const FT_Pos height = ((cbox.yMax + 63) & -64) - (cbox.yMin & -64);
	if (width == 0 || height == 0) {
		image.usable = true;
		return image;
	}
	if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
		return image;
	const FT_Bitmap& bitmap = slot->bitmap;
	if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
		return image;
	image.usable = true;
	if (bitmap.width == 0 || bitmap.rows == 0)
		return image;
	image.left = slot->bitmap_left;
	image.top = -slot->bitmap_top;
	image.width = static_cast<int>(bitmap.width);
	image.height = static_cast<int>(bitmap.rows);
	image.stride = (image.width + 3) & ~3;
	const size_t words = static_cast<size_t>(image.stride / 4) * bitmap.rows;
	image.pixels = std::make_unique<uint32_t[]>(words);
	// A negative pitch means the rows run upwards in memory from the last one.
	const unsigned char* row = bitmap.buffer;
	if (bitmap.pitch < 0)
		row -= static_cast<ptrdiff_t>(bitmap.pitch) * (bitmap.rows - 1);
	auto* out = reinterpret_cast<unsigned char*>(image.pixels.get());
	for (unsigned y = 0; y < bitmap.rows; y++) {
		std::memcpy(out + static_cast<size_t>(y) * image.stride, row, bitmap.width);
		row += bitmap.pitch;
	}
	return image;
}

}  // namespace

GlyphImages::GlyphImages(cairo_scaled_font_t* font, int32_t loadFlags)
	: fFont(font),
	  fLoadFlags(loadFlags)
{
}

const GlyphImage& GlyphImages::Get(unsigned long index)
{
	auto found = fImages.find(index);
	if (found != fImages.end())
		return found->second;
	GlyphImage image;
	// Locking the face sets its size and transform to the scaled font's.
	if (FT_Face face = cairo_ft_scaled_font_lock_face(fFont)) {
		if (FT_Load_Glyph(face, static_cast<FT_UInt>(index), fLoadFlags) == 0)
			image = RenderLoaded(face->glyph);
		cairo_ft_scaled_font_unlock_face(fFont);
	}
	return fImages.emplace(index, std::move(image)).first->second;
}

}  // namespace kit
