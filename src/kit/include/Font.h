// Fonts: a face with a size, measured and drawn through FreeType.
#pragma once

#include <SupportDefs.h>

// Each flag is a bit of its own, so flags combine with OR; B_FONT_ALL is the eight bits together
// (0x01 up to 0x80 add up to 0xff) and has to grow with any flag added.
enum : uint32 {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000ff,
};

enum : uint16 {
	B_REGULAR_FACE = 0x0040,
	B_BOLD_FACE = 0x0020,
};

struct font_height {
	float ascent = 0;
	float descent = 0;
	float leading = 0;
};

class BFont {
public:
	BFont();  // be_plain_font
	BFont(const BFont* font);
	// Memberwise copying is enough: a font holds just a size and a face, so copies share nothing.
	BFont(const BFont& font) = default;
	BFont& operator=(const BFont& font) = default;

	void SetSize(float size);
	float Size() const { return fSize; }
	void SetFace(uint16 face);
	uint16 Face() const { return fFace; }

	float StringWidth(const char* text) const;
	float StringWidth(const char* text, int32 length) const;
	void GetHeight(font_height* height) const;

	// Sizes are compared exactly, with no tolerance: 10 and 10.001 are different fonts.
	bool operator==(const BFont& o) const { return fSize == o.fSize && fFace == o.fFace; }
	bool operator!=(const BFont& o) const { return !(*this == o); }

private:
	float fSize = 10;
	uint16 fFace = B_REGULAR_FACE;
};

// Liberation Sans at 10 pixels, and its bold face at 12 pixels.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
