// The kit's fonts: Liberation Sans at 10 pixels and its bold face at 12, measured with the face
// that draws them.
#include "FontCache.h"
#include "Painter.h"

#include <Font.h>

#include <gtest/gtest.h>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Measures and draws text with the kit's two fonts and holds the results against expected widths,
// against the drawn ink and against cairo's own output. Where two drawings must agree, SamePixels
// compares them byte for byte. It flushes both surfaces first, since cairo may still hold drawing
// back, and takes the length from the first one, stride times height, so both must have the same
// format and size.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b)
{
	cairo_surface_flush(a);
	cairo_surface_flush(b);
	return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
			   static_cast<size_t>(cairo_image_surface_get_stride(a))
				   * static_cast<size_t>(cairo_image_surface_get_height(a)))
		== 0;
}

TEST(Fonts, SystemFontsAreLiberationSans)
{
	EXPECT_EQ(be_plain_font->Size(), 10);
	EXPECT_EQ(be_plain_font->Face(), B_REGULAR_FACE);
	EXPECT_EQ(be_bold_font->Size(), 12);
	EXPECT_EQ(be_bold_font->Face(), B_BOLD_FACE);
	// Only the file's name is looked for, as the directory differs between systems.
	EXPECT_NE(kit::FontFile(kit::FaceStyle::Regular).find("LiberationSans-Regular"),
		std::string::npos);
	EXPECT_NE(kit::FontFile(kit::FaceStyle::Bold).find("LiberationSans-Bold"), std::string::npos);
}

TEST(Fonts, LabelsFitTheDividersChosenForThem)
{
	struct Case {
		const char* label;
		const BFont* font;
		float divider;
	};
	const Case cases[] = {
		{"Pixel Clock:", be_plain_font, 55},
		{"HSync:", be_plain_font, 35},
		{"VSync:", be_plain_font, 35},
		{"SH1:", be_plain_font, 26},
		{"SH2:", be_plain_font, 25},
		{"X:", be_plain_font, 12},
	};
	for (const Case& c : cases) {
		const float width = c.font->StringWidth(c.label);
		std::printf("%-14s %.0f px (divider %.0f)\n", c.label, width, c.divider);
		EXPECT_LT(width, c.divider) << c.label;
		// The width has to lie within 12 pixels below the divider: "Pixel Clock:" must measure
		// more than 43 and less than 55.
		EXPECT_GT(width, c.divider - 12) << c.label << ": a face this narrow is not Helvetica's";
	}
	EXPECT_GT(be_bold_font->StringWidth("Video Mode:   "),
		be_plain_font->StringWidth("Video Mode:   "));
	// The second argument limits the measured text to its first two characters.
	EXPECT_EQ(be_plain_font->StringWidth("HSync:", 2), be_plain_font->StringWidth("HS"));
	EXPECT_EQ(be_plain_font->StringWidth(""), 0);
}

// The ink of a drawn text ends within its measured width.
TEST(Fonts, MeasuredWidthIsTheDrawnWidth)
{
	for (const char* text : {"Pixel Clock:", "HSync:", "1920 x 1080 ~ 60Hz", "h\xc3\xa9llo"}) {
		cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 20);
		{
			// The painter lives only in this block, so it is finished with the image before the
			// pixels are read.
			kit::Painter painter(image);
			painter.SetView(BPoint(0, 0), BRect(0, 0, 199, 19));
			painter.SetColor(make_color(255, 255, 255));
			painter.FillRect(BRect(0, 0, 199, 19));
			painter.SetColor(make_color(0, 0, 0));
			painter.DrawString(*be_plain_font, text, BPoint(0, 14));
		}
		cairo_surface_flush(image);
		const unsigned char* data = cairo_image_surface_get_data(image);
		const int stride = cairo_image_surface_get_stride(image);
		// Stays at -1 if nothing was drawn, which fails the lower bound below for a text wider
		// than 3 pixels.
		int rightmost = -1;
		for (int y = 0; y < 20; y++) {
			for (int x = 0; x < 200; x++) {
				// A pixel takes four bytes. The ink is black on white, so one byte is enough to
				// tell it; values of 200 and more, the faint edges of smoothed glyphs, do not
				// count as ink.
				if (data[y * stride + x * 4] < 200)
					rightmost = std::max(rightmost, x);
			}
		}
		cairo_surface_destroy(image);
		const float width = be_plain_font->StringWidth(text);
		// For a width of 50 the last inked column must be from 47 to 50.
		EXPECT_GT(rightmost, width - 4) << text;
		EXPECT_LT(rightmost, width + 1) << text;
	}
}

// Character boundaries of ASCII text, which come from a table of advances, fall where the face
// shaping the text puts them (here shaped because of the accented letter at the end).
TEST(Fonts, AsciiBoundariesAreTheShapedOnes)
{
	for (kit::FaceStyle style : {kit::FaceStyle::Regular, kit::FaceStyle::Bold}) {
		const std::string ascii = "\"1024x768\" 78.72 1024 1040 1136 1312 +HSync -VSync";
		const std::vector<float> fast = kit::CharacterOffsets(style, 10, ascii);
		// The added letter gives this list further entries at its end, so the loop below runs over
		// the shorter one.
		const std::vector<float> shaped = kit::CharacterOffsets(style, 10, ascii + "\xc3\xa9");
		// There is a boundary before each character and one after the last, which is the width of
		// the whole text. An ASSERT, since the loop indexes by this size.
		ASSERT_EQ(fast.size(), ascii.size() + 1);
		for (size_t i = 0; i < fast.size(); i++)
			EXPECT_EQ(fast[i], shaped[i]) << "boundary " << i;
		EXPECT_EQ(fast.back(), kit::TextWidth(style, 10, ascii));
	}
}

// ASCII text is drawn from the font's table of glyphs: the same glyphs at the same places, and
// so the same pixels, as cairo's own conversion of the text; every printable character among
// the texts.
TEST(Fonts, AsciiTextIsDrawnAsCairoDrawsText)
{
	const char* texts[] = {
		"\"1920x1080\" 148.50 1920 2008 2052 2200 +HSync ~ Refresh: 60.00 Hz",
		" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
		"`abcdefghijklmnopqrstuvwxyz{|}~",
	};
	constexpr int kWidth = 600;
	for (const BFont* font : {be_plain_font, be_bold_font}) {
		for (const char* text : texts) {
			SCOPED_TRACE(text);
			cairo_scaled_font_t* scaled = kit::ScaledFont(kit::StyleOf(*font), font->Size());
			// ASCII text has one glyph a byte. AsciiGlyphs gets a bare pointer with no size, so
			// the room has to be there before the call.
			std::vector<cairo_glyph_t> fromTable(std::strlen(text));
			// Both conversions start at the same fractional x, so a difference in how positions
			// are rounded would show in the exact comparisons below.
			ASSERT_TRUE(kit::AsciiGlyphs(scaled, text, 3.5, 14, fromTable.data()));
			cairo_glyph_t* converted = nullptr;
			int count = 0;
			// With a null pointer passed in, cairo allocates the glyphs itself, and they have to
			// be freed with cairo_glyph_free. The -1 says that the text ends at its null byte.
			ASSERT_EQ(cairo_scaled_font_text_to_glyphs(scaled, 3.5, 14, text, -1, &converted,
						  &count, nullptr, nullptr, nullptr),
				CAIRO_STATUS_SUCCESS);
			ASSERT_EQ(static_cast<size_t>(count), fromTable.size());
			for (int i = 0; i < count; i++) {
				EXPECT_EQ(fromTable[i].index, converted[i].index) << i;
				EXPECT_EQ(fromTable[i].x, converted[i].x) << i;
				EXPECT_EQ(fromTable[i].y, converted[i].y) << i;
			}
			cairo_glyph_free(converted);

			cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, 20);
			cairo_surface_t* cairos = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, 20);
			{
				kit::Painter painter(ours);
				painter.SetView(BPoint(0, 0), BRect(0, 0, kWidth - 1, 19));
				painter.SetColor(make_color(0, 0, 0));
				painter.DrawString(*font, text, BPoint(3, 13));
			}
			cairo_t* cr = cairo_create(cairos);
			cairo_set_scaled_font(cr, scaled);
			// The painter was given 13 and cairo gets 14: DrawString puts the baseline one pixel
			// below the y it is given.
			cairo_move_to(cr, 3, 14);
			cairo_show_text(cr, text);
			cairo_destroy(cr);
			EXPECT_TRUE(SamePixels(ours, cairos));
			cairo_surface_destroy(ours);
			cairo_surface_destroy(cairos);
		}
	}
}

// The kit reads its font files itself, a table or a glyph at a time: every printable character
// comes out as it does from the same file opened by cairo, with the same options.
TEST(Fonts, FacesDrawAsCairoDrawsTheirFiles)
{
	std::string printable;
	// From the space to the tilde, 95 characters; 0x7f is a control character and is left out.
	for (char c = 0x20; c < 0x7f; c++)
		printable += c;
	constexpr int kWidth = 800;
	for (const BFont* font : {be_plain_font, be_bold_font}) {
		const kit::FaceStyle style = kit::StyleOf(*font);
		cairo_scaled_font_t* ours = kit::ScaledFont(style, font->Size());
		FcPattern* pattern = FcPatternCreate();
		FcPatternAddString(pattern, FC_FILE,
			reinterpret_cast<const FcChar8*>(kit::FontFile(style).c_str()));
		FcPatternAddInteger(pattern, FC_INDEX, 0);
		cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
		FcPatternDestroy(pattern);
		cairo_matrix_t matrix;
		cairo_matrix_t ctm;
		// Size, transformation and options are taken from the kit's font, so the two fonts can
		// differ only in how the file was read. Another hinting or smoothing setting would change
		// pixels by itself.
		cairo_scaled_font_get_font_matrix(ours, &matrix);
		cairo_scaled_font_get_ctm(ours, &ctm);
		cairo_font_options_t* options = cairo_font_options_create();
		cairo_scaled_font_get_font_options(ours, options);
		cairo_scaled_font_t* theirs = cairo_scaled_font_create(face, &matrix, &ctm, options);
		cairo_font_options_destroy(options);
		// The scaled font holds its own reference to the face, so this one can go before any
		// drawing.
		cairo_font_face_destroy(face);

		cairo_surface_t* images[2];
		cairo_scaled_font_t* fonts[2] = {ours, theirs};
		for (int i = 0; i < 2; i++) {
			images[i] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, 20);
			cairo_t* cr = cairo_create(images[i]);
			cairo_set_scaled_font(cr, fonts[i]);
			cairo_move_to(cr, 2.5, 15);
			cairo_show_text(cr, printable.c_str());
			cairo_destroy(cr);
		}
		EXPECT_TRUE(SamePixels(images[0], images[1])) << "size " << font->Size();
		cairo_surface_destroy(images[0]);
		cairo_surface_destroy(images[1]);
		// Only the font created here is released; the one from ScaledFont was not created by the
		// test and is left alone.
		cairo_scaled_font_destroy(theirs);
	}
}

TEST(Fonts, MalformedTextIsMeasuredWithoutHarm)
{
	// Measured first for comparison at the end: a cairo font that has once failed stays in its
	// error state, so damage done by the malformed text would show there.
	const float before = be_plain_font->StringWidth("1920");
	// Neither 0xff nor 0xfe can occur in UTF-8. The literal is split because a hex escape takes in
	// all the hex digits that follow it, and the 20 would become part of the escape.
	EXPECT_GT(be_plain_font->StringWidth("19\xff\xfe"
										 "20"),
		before);
	EXPECT_GT(be_plain_font->StringWidth("\xc3"), 0) << "a cut-off sequence shows as U+FFFD";
	EXPECT_EQ(be_plain_font->StringWidth("1920"), before) << "the font still works afterwards";
}

}  // namespace
