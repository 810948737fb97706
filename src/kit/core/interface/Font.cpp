/*
 * Describes a font by size and face and measures text with it through the kit's font cache. A face
 * is reduced to regular or bold, the two styles the cache knows.
 */
#include <Font.h>

#include "FontCache.h"

#include <algorithm>
#include <cstring>

namespace {

const BFont kPlainFont;

BFont MakeBoldFont()
{
	BFont font;
	font.SetSize(12);
	font.SetFace(B_BOLD_FACE);
	return font;
}

const BFont kBoldFont = MakeBoldFont();

kit::FaceStyle StyleOf(uint16 face)
{
	return (face & B_BOLD_FACE) != 0 ? kit::FaceStyle::Bold : kit::FaceStyle::Regular;
}

}  // namespace

kit::FaceStyle kit::StyleOf(const BFont& font)
{
	// The leading :: picks the file's own helper; a plain StyleOf here would find this function
	// instead.
	return ::StyleOf(font.Face());
}

const BFont* be_plain_font = &kPlainFont;
const BFont* be_bold_font = &kBoldFont;

BFont::BFont() = default;

BFont::BFont(const BFont* font)
{
	if (font != nullptr)
		*this = *font;
}

void BFont::SetSize(float size)
{
	// Sizes below a pixel or absurdly large would make cairo refuse the font matrix.
	fSize = std::clamp(size, 1.0f, 1000.0f);
}

void BFont::SetFace(uint16 face)
{
	// Other face bits are dropped: bold with them is plain bold, and without bold they give
	// regular.
	fFace = (face & B_BOLD_FACE) != 0 ? B_BOLD_FACE : B_REGULAR_FACE;
}

float BFont::StringWidth(const char* text) const
{
	if (text == nullptr)
		return 0;
	return kit::TextWidth(StyleOf(fFace), fSize, text);
}

float BFont::StringWidth(const char* text, int32 length) const
{
	if (text == nullptr || length <= 0)
		return 0;
	// `length` counts bytes and is only a limit: "abc" with 10 measures 3 bytes, and text cut
	// short by it needs no terminator.
	const size_t available = strnlen(text, static_cast<size_t>(length));
	return kit::TextWidth(StyleOf(fFace), fSize, std::string_view(text, available));
}

void BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	const kit::FontMetrics metrics = kit::Metrics(StyleOf(fFace), fSize);
	height->ascent = metrics.ascent;
	height->descent = metrics.descent;
	height->leading = metrics.leading;
}
