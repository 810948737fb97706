#include "GlyphComposite.h"

#include "GlyphImages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace kit {
namespace {

// cairo's rounding of a glyph's origin to a pixel: to the nearest, halves upwards.
int RoundOrigin(double value)
{
	return static_cast<int>(std::floor(value + 0.5));
}

// cairo's conversion to its 24.8 fixed point: to the nearest, halves to even.
int32_t ToFixed(double value)
{
	return static_cast<int32_t>(std::nearbyint(value * 256));
}

// cairo's test of whether glyphs overlap: whether a glyph's box reaches into the box around
// the glyphs before it. An empty box reaches nowhere.
struct OverlapTest {
	void Add(int32_t left, int32_t top, int32_t right, int32_t bottom)
	{
		if (!overlap && left != right && top != bottom)
			overlap = right > x1 && left < x2 && bottom > y1 && top < y2;
		x1 = std::min(x1, left);
		y1 = std::min(y1, top);
		x2 = std::max(x2, right);
		y2 = std::max(y2, bottom);
	}

	int32_t x1 = INT32_MAX;
	int32_t y1 = INT32_MAX;
	int32_t x2 = INT32_MIN;
	int32_t y2 = INT32_MIN;
	bool overlap = false;
};

// The largest distance a unit of the font's space covers on the surface, as cairo measures it
// to decide which glyphs lie too far outside the clip to draw.
double MaxScale(cairo_scaled_font_t* font)
{
	cairo_matrix_t scale;
	cairo_scaled_font_get_scale_matrix(font, &scale);
	return std::max(std::fabs(scale.xx) + std::fabs(scale.xy),
		std::fabs(scale.yx) + std::fabs(scale.yy));
}

// Adds a glyph's coverage into the mask with its top-left pixel at (x, y), saturating at full
// coverage, exactly as pixman's ADD of one 8-bit image onto another does; what falls outside the
// mask is left out. By hand, since one pixman image and composite per glyph cost more than the
// adding.
void AddCoverage(const GlyphImage& image, int x, int y, uint8_t* mask, int stride, int width,
	int height)
{
	const int firstRow = std::max(0, -y);
	const int endRow = std::min(image.height, height - y);
	const int firstColumn = std::max(0, -x);
	const int endColumn = std::min(image.width, width - x);
	const auto* pixels = reinterpret_cast<const uint8_t*>(image.pixels.get());
	for (int row = firstRow; row < endRow; row++) {
		const uint8_t* from = pixels + static_cast<ptrdiff_t>(row) * image.stride;
		uint8_t* to = mask + static_cast<ptrdiff_t>(y + row) * stride + x;
		for (int column = firstColumn; column < endColumn; column++) {
			const unsigned sum = unsigned{to[column]} + from[column];
			to[column] = static_cast<uint8_t>(std::min(sum, 255u));
		}
	}
}

}  // namespace

bool CompositeGlyphs(cairo_t* cairo, cairo_scaled_font_t* font, const cairo_glyph_t* glyphs,
	const GlyphImage* const* images, int count, std::vector<uint32_t>& mask)
{
	// Surface coordinates: the context's translation, then the surface's device offset (the
	// band of a window being painted), added in cairo's order.
	cairo_matrix_t matrix;
	cairo_get_matrix(cairo, &matrix);
	double deviceX = 0;
	double deviceY = 0;
	cairo_surface_get_device_offset(cairo_get_target(cairo), &deviceX, &deviceY);
	const double tx = matrix.x0 + deviceX;
	const double ty = matrix.y0 + deviceY;

	double clipLeft = 0;
	double clipTop = 0;
	double clipRight = 0;
	double clipBottom = 0;
	cairo_clip_extents(cairo, &clipLeft, &clipTop, &clipRight, &clipBottom);
	const int clipX1 = static_cast<int>(std::floor(clipLeft + tx));
	const int clipY1 = static_cast<int>(std::floor(clipTop + ty));
	const int clipX2 = static_cast<int>(std::ceil(clipRight + tx));
	const int clipY2 = static_cast<int>(std::ceil(clipBottom + ty));
	if (clipX1 >= clipX2 || clipY1 >= clipY2)
		return true;
	// cairo leaves out every glyph whose origin lies more than ten font sizes outside the clip.
	const double reach = 10 * MaxScale(font);
	auto kept = [&](double x, double y) {
		return clipX1 - reach <= x && x <= clipX2 + reach && clipY1 - reach <= y
			&& y <= clipY2 + reach;
	};

	// One mask gives cairo's pixels where no two glyph images share a pixel, and wherever cairo
	// uses a mask too: it does when the glyphs' ink boxes overlap, at their origins as given or
	// rounded to pixels (for fonts made for an image surface). Both tests must find the overlap.
	OverlapTest exactBoxes;
	OverlapTest roundedBoxes;
	OverlapTest pixels;
	int maskX1 = INT_MAX;
	int maskY1 = INT_MAX;
	int maskX2 = INT_MIN;
	int maskY2 = INT_MIN;
	for (int i = 0; i < count; i++) {
		const double x = glyphs[i].x + tx;
		const double y = glyphs[i].y + ty;
		if (!kept(x, y))
			continue;
		const GlyphImage& image = *images[i];
		const int32_t* box = image.box;
		const int32_t fixedX = ToFixed(x);
		const int32_t fixedY = ToFixed(y);
		exactBoxes.Add(fixedX + box[0], fixedY + box[1], fixedX + box[2], fixedY + box[3]);
		const int originX = RoundOrigin(x);
		const int originY = RoundOrigin(y);
		const int32_t roundedX = originX * 256;
		const int32_t roundedY = originY * 256;
		roundedBoxes.Add(roundedX + box[0], roundedY + box[1], roundedX + box[2],
			roundedY + box[3]);
		if (image.width == 0)
			continue;
		const int left = originX + image.left;
		const int top = originY + image.top;
		pixels.Add(left, top, left + image.width, top + image.height);
		maskX1 = std::min(maskX1, left);
		maskY1 = std::min(maskY1, top);
		maskX2 = std::max(maskX2, left + image.width);
		maskY2 = std::max(maskY2, top + image.height);
	}
	if (pixels.overlap && !(exactBoxes.overlap && roundedBoxes.overlap))
		return false;
	maskX1 = std::max(maskX1, clipX1);
	maskY1 = std::max(maskY1, clipY1);
	maskX2 = std::min(maskX2, clipX2);
	maskY2 = std::min(maskY2, clipY2);
	if (maskX1 >= maskX2 || maskY1 >= maskY2)
		return true;

	const int width = maskX2 - maskX1;
	const int height = maskY2 - maskY1;
	const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
	mask.assign(static_cast<size_t>(stride / 4) * static_cast<size_t>(height), 0);
	auto* coverage = reinterpret_cast<uint8_t*>(mask.data());
	for (int i = 0; i < count; i++) {
		const double x = glyphs[i].x + tx;
		const double y = glyphs[i].y + ty;
		const GlyphImage& image = *images[i];
		if (image.width == 0 || !kept(x, y))
			continue;
		AddCoverage(image, RoundOrigin(x) + image.left - maskX1,
			RoundOrigin(y) + image.top - maskY1, coverage, stride, width, height);
	}

	cairo_surface_t* surface =
		cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(mask.data()),
			CAIRO_FORMAT_A8, width, height, stride);
	// Placed in the surface's own pixels, whatever the context's translation.
	cairo_identity_matrix(cairo);
	cairo_mask_surface(cairo, surface, maskX1 - deviceX, maskY1 - deviceY);
	cairo_set_matrix(cairo, &matrix);
	cairo_surface_destroy(surface);
	return true;
}

}  // namespace kit
