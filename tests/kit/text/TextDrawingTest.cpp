// The kit draws text from its own images of the glyphs, with exactly the pixels that cairo's own
// glyph compositing gives, and never through that compositing (whose glyph cache alone holds
// 256 KiB).
#include "PixmanGlyphCalls.h"

#include "../interface/TestWindow.h"

#include <FontCache.h>
#include <Painter.h>
#include <Utf8.h>

#include <Button.h>
#include <Font.h>
#include <StringView.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>

namespace {

// The width of the images that the cases are drawn into. A BRect includes its right and bottom
// edges, so a clip over the full width ends at kWidth - 1.
constexpr int kWidth = 240;
constexpr rgb_color kPanel = {216, 216, 216, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};

// Windows show their text through their painter, painted on the window's own thread.
TEST(TextDrawing, WindowsDrawTextWithoutCairosGlyphCompositing)
{
	// The counters cover the whole process and other tests may have raised them already, so the
	// test compares with their values at the start, not with 0.
	const int creations = pixman_glyph_calls::CacheCreations();
	const int compositions = pixman_glyph_calls::Compositions();
	WindowHolder<> window(BRect(100, 100, 339, 189));
	constexpr uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
	const BRect labelFrame(10, 10, 229, 29);
	auto* label = new BStringView(labelFrame, "label", "Pixel Clock: 31.50 MHz", kFollow);
	auto* accented = new BStringView(BRect(10, 32, 229, 51), "accented",
		"1920 \xc3\x97 1080 \xe2\x80\x94 \xc2\xbd", kFollow);
	auto* button = new BButton(BRect(10, 55, 109, 79), "apply", "Apply", new BMessage('aply'));
	// The window must be locked while views are added to it.
	window->Lock();
	window->AddChild(label);
	window->AddChild(accented);
	window->AddChild(button);
	window->Unlock();
	window.Show();
	EXPECT_TRUE(kit::testing::PaintedAsDrawnAnew(window.get(), "text-drawing"));
	ASSERT_TRUE(kit::testing::RenderToPng(window.get(),
		kit::testing::OutputPath("text-drawing.png")));

	ASSERT_TRUE(window->Lock());
	// The surface belongs to this test, which destroys it below, so it can be read after the
	// window is unlocked.
	cairo_surface_t* image = window->Internals().RenderImage();
	window->Unlock();
	// Cairo requires a flush before the pixels are read directly, so that pending drawing has
	// reached them.
	cairo_surface_flush(image);
	int inked = 0;
	// The frame's edges are inclusive, hence <=: rows 10 to 29 and columns 10 to 229.
	for (int y = static_cast<int>(labelFrame.top); y <= labelFrame.bottom; y++) {
		const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image)
			+ y * cairo_image_surface_get_stride(image));
		// The low byte of a pixel is its blue. The panel's grey of 216 is above 0x80 and does not
		// count, while the dark core of a black glyph does.
		for (int x = static_cast<int>(labelFrame.left); x <= labelFrame.right; x++)
			inked += (row[x] & 0xff) < 0x80;
	}
	cairo_surface_destroy(image);
	EXPECT_GT(inked, 50) << "the label shows no text";
	// Neither counter may have moved, though the window has been painted and rendered to a file
	// since they were read.
	EXPECT_EQ(pixman_glyph_calls::CacheCreations(), creations);
	EXPECT_EQ(pixman_glyph_calls::Compositions(), compositions);
}

// Windows paint on threads of their own while others measure text: glyphs of the same faces
// are rendered for one and loaded by cairo for another at once (fonts of sizes no other test
// uses, so that every glyph is new), which the font cache's lock keeps apart.
TEST(TextDrawing, WindowsDrawAndMeasureTextAtOnce)
{
	constexpr uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
	const char* texts[] = {
		"Horizontal: 37.50 kHz \xc2\xb1 \xc3\xa9",
		"Vertical: 75.03 Hz \xe2\x80\x94 \xc3\x9f",
	};
	WindowHolder<> first(BRect(100, 100, 339, 159));
	WindowHolder<> second(BRect(100, 200, 339, 259));
	TestWindow* windows[] = {first.get(), second.get()};
	for (int i = 0; i < 2; i++) {
		// The first window gets bold at 13, the second regular at 15, so the two threads need
		// different glyphs.
		BFont font;
		font.SetSize(i == 0 ? 13 : 15);
		font.SetFace(i == 0 ? B_BOLD_FACE : B_REGULAR_FACE);
		auto* view = new BStringView(BRect(5, 5, 229, 49), "text", texts[i], kFollow);
		view->SetFont(&font);
		windows[i]->Lock();
		windows[i]->AddChild(view);
		windows[i]->Unlock();
	}
	// Both windows are shown before the measuring starts, so that their threads can paint while
	// this one measures.
	first->Show();
	second->Show();
	float width = 0;
	// Whole numbers are exact in a float, so the loop does reach 23: eight sizes of two texts, 16
	// strings in all.
	for (float size = 16; size <= 23; size++) {
		BFont measured;
		measured.SetSize(size);
		for (const char* text : texts)
			width += measured.StringWidth(text);
	}
	// Over 16 strings this asks for little more than 62 pixels each, enough to show that measuring
	// gave real widths.
	EXPECT_GT(width, 1000);
	EXPECT_TRUE(kit::testing::PaintedAsDrawnAnew(first.get(), "text-at-once-first"));
	EXPECT_TRUE(kit::testing::PaintedAsDrawnAnew(second.get(), "text-at-once-second"));
}

// The cases are filled in by position, so a field added in the middle would shift the values of
// every row after it, and a row that sets a late field must spell out the ones before it. The text
// is only pointed to and must outlive the case.
struct Case {
	const char* what;
	const char* text;
	kit::FaceStyle style;
	float size;
	// In the view's coordinates; the view's origin and the clip in the window's.
	BPoint baseline;
	BPoint origin = BPoint(0, 0);
	BRect clip = BRect(0, 0, kWidth - 1, 39);
	// The window's rows that the image holds, as a band of a window being painted does (the
	// image's device offset).
	int bandTop = 0;
	// The default of 40 rows matches the default clip, whose last row is 39.
	int bandRows = 40;
	rgb_color color = kBlack;
	rgb_color background = kPanel;
	// False when the clip or the band leaves no text to see. The check for ink is then skipped,
	// but the two images must still be equal.
	bool shows = true;
	// Through a clip on fractions of a pixel the kit leaves text to cairo.
	bool cairoComposites = false;
};

// Gives the kit the same face and size that the cairo drawing asks for through kit::ScaledFont, so
// that a difference can come only from the drawing.
BFont FontOf(const Case& c)
{
	BFont font;
	font.SetSize(c.size);
	font.SetFace(c.style == kit::FaceStyle::Bold ? B_BOLD_FACE : B_REGULAR_FACE);
	return font;
}

enum class Drawer {
	Kit,
	Cairo,
};

// The case drawn by the kit's painter, or by cairo's own text drawing through the same painter's
// context, as the kit drew text before.
cairo_surface_t* Draw(const Case& c, Drawer drawer)
{
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, c.bandRows);
	// Moves window row bandTop to image row 0. With a band top of 32, a baseline at 16 in a view
	// at 20 is window row 36 and lands on image row 4, so the upper parts of the glyphs fall
	// outside the image.
	cairo_surface_set_device_offset(image, 0, -c.bandTop);
	{
		// The painter lives in a scope of its own, so it is gone before the image is flushed and
		// handed out.
		kit::Painter painter(image);
		painter.SetView(c.origin, c.clip);
		painter.SetColor(c.background);
		// Far larger than any image here, so the background reaches everything the clip lets
		// through, wherever the view's origin lies.
		painter.FillRect(BRect(-500, -500, 1000, 1000));
		painter.SetColor(c.color);
		const BFont font = FontOf(c);
		if (drawer == Drawer::Kit) {
			painter.DrawString(font, c.text, c.baseline);
		} else {
			cairo_t* cairo = painter.Context();
			cairo_set_scaled_font(cairo, kit::ScaledFont(c.style, c.size));
			// In cairo's coordinates the lower edge of pixel row 13 is y = 14, so a baseline of 13
			// is passed as 14. Without the + 1 cairo's text would sit one row above the kit's.
			cairo_move_to(cairo, c.baseline.x, c.baseline.y + 1);
			// Malformed UTF-8 would put the cairo context into an error state, after which it
			// draws nothing more, so the text is made valid first.
			cairo_show_text(cairo, kit::ValidUtf8(c.text).c_str());
			// Showing text leaves a current point behind the last glyph; this clears it from the
			// painter's context.
			cairo_new_path(cairo);
		}
	}
	cairo_surface_flush(image);
	return image;
}

// How many pixels differ between the two images, and the first that does.
int Differing(cairo_surface_t* a, cairo_surface_t* b, std::string* first)
{
	// Both images must have the same size, as only the first one's is asked for. Two drawings of
	// one case do.
	int differing = 0;
	for (int y = 0; y < cairo_image_surface_get_height(a); y++) {
		// The stride is in bytes and may exceed the width times four, so the row is found before
		// the cast to pixels.
		const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a)
			+ y * cairo_image_surface_get_stride(a));
		const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b)
			+ y * cairo_image_surface_get_stride(b));
		for (int x = 0; x < cairo_image_surface_get_width(a); x++) {
			// The count rises only on a mismatch, and the position is written only while it was
			// still 0. When the images are equal the string stays untouched.
			if (rowA[x] != rowB[x] && differing++ == 0)
				*first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
		}
	}
	return differing;
}

int Inked(cairo_surface_t* image, rgb_color background)
{
	// The background as an opaque ARGB32 pixel: 216, 216, 216 becomes 0xffd8d8d8. Comparing with
	// it exactly counts the faintest edge of a glyph too.
	const uint32_t plain = 0xff000000u | (uint32_t{background.red} << 16)
		| (uint32_t{background.green} << 8) | background.blue;
	int inked = 0;
	for (int y = 0; y < cairo_image_surface_get_height(image); y++) {
		const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image)
			+ y * cairo_image_surface_get_stride(image));
		for (int x = 0; x < cairo_image_surface_get_width(image); x++)
			inked += row[x] != plain;
	}
	return inked;
}

std::string Printable()
{
	std::string text;
	// From the space to the tilde, 95 characters. Stopping before 0x7f also keeps a signed char
	// from overflowing.
	for (char c = 0x20; c < 0x7f; c++)
		text += c;
	return text;
}

TEST(TextDrawing, KitTextHasCairosPixels)
{
	using kit::FaceStyle;
	// Kept in variables because the cases hold pointers into these strings, which must stay alive
	// until the loop ends.
	const std::string printable = Printable();
	const std::string twice = printable + printable;
	const char* sizes = "Horizontal: 37.50 kHz ~ \"1024x768\" 78.75";
	const char* pairs = "fj ff fi AV Ty LT W. r, \"A\" yj";
	// The literal is split before the "e" because a hex escape takes in every hex digit that
	// follows: "\x9fe" would be read as one number too large for a char.
	const char* accented = "1920 \xc3\x97 1080 \xe2\x80\x94 Gr\xc3\xb6\xc3\x9f"
						   "e \xc2\xbd \xe2\x82\xac";
	// The bands are given in window rows. The one from 32 to 63 starts just above a baseline at 20
	// + 16 = 36, the one from 0 to 31 ends just below a baseline at 20 + 10 = 30, and the one from
	// 64 to 95 lies wholly below its text.
	const Case cases[] = {
		{"a label", "Pixel Clock:", FaceStyle::Regular, 10, BPoint(3, 13)},
		{"a bold label", "Video Mode:", FaceStyle::Bold, 12, BPoint(3, 14)},
		{"every printable character, laid out by cairo", printable.c_str(), FaceStyle::Regular, 10,
			BPoint(1, 13)},
		{"every printable character in bold", printable.c_str(), FaceStyle::Bold, 12,
			BPoint(1, 14)},
		{"kerning and overlapping pairs", pairs, FaceStyle::Regular, 10, BPoint(2, 13)},
		{"overlapping pairs in bold", pairs, FaceStyle::Bold, 12, BPoint(2, 14)},
		{"overlapping pairs, large", pairs, FaceStyle::Regular, 24, BPoint(2, 30)},
		{"small", sizes, FaceStyle::Regular, 7, BPoint(2, 12)},
		{"9 pixels", sizes, FaceStyle::Bold, 9, BPoint(2, 12)},
		{"11 pixels", sizes, FaceStyle::Regular, 11, BPoint(2, 14)},
		{"14 pixels", sizes, FaceStyle::Bold, 14, BPoint(2, 16)},
		{"18 pixels", sizes, FaceStyle::Regular, 18, BPoint(2, 20)},
		{"non-ASCII text", accented, FaceStyle::Regular, 10, BPoint(2, 13)},
		{"non-ASCII text in bold", accented, FaceStyle::Bold, 12, BPoint(2, 14)},
		{"malformed text",
			"19\xff\xfe"
			"20 \xc3",
			FaceStyle::Regular, 10, BPoint(2, 13)},
		{"half a pixel to the right", pairs, FaceStyle::Regular, 10, BPoint(2.5, 13)},
		{"a quarter pixel off, both ways", pairs, FaceStyle::Bold, 12, BPoint(2.25, 13.75)},
		{"three quarters off", accented, FaceStyle::Regular, 10, BPoint(2.75, 12.5)},
		{"a view at half a pixel", "Refresh: 60.00 Hz", FaceStyle::Regular, 10, BPoint(3, 13),
			BPoint(10.5, 2)},
		{"a clip that cuts glyphs", "Pixel Clock: 31.50 MHz", FaceStyle::Regular, 10, BPoint(3, 13),
			BPoint(0, 0), BRect(9, 6, 40, 10)},
		{"a clip in a view", "fj AV ff", FaceStyle::Bold, 12, BPoint(1, 10), BPoint(20, 5),
			BRect(25, 8, 47, 30)},
		{"a clip on fractions of a pixel", "Pixel Clock:", FaceStyle::Regular, 10, BPoint(3, 13),
			BPoint(0, 0), BRect(5.5, 4.5, 40.5, 10.5), 0, 40, kBlack, kPanel, true, true},
		{"a clip that leaves nothing", "Pixel Clock:", FaceStyle::Regular, 10, BPoint(3, 13),
			BPoint(0, 0), BRect(100, 20, 120, 39), 0, 40, kBlack, kPanel, false},
		{"a band that cuts the text's top", "Ty Jg 1080", FaceStyle::Regular, 10, BPoint(4, 16),
			BPoint(0, 20), BRect(0, 0, kWidth - 1, 200), 32, 32},
		{"a band that cuts the text's bottom", "Ty Jg 1080", FaceStyle::Bold, 12, BPoint(4, 10),
			BPoint(0, 20), BRect(0, 0, kWidth - 1, 200), 0, 32},
		{"a band below the text", "Ty Jg 1080", FaceStyle::Regular, 10, BPoint(4, 13), BPoint(0, 0),
			BRect(0, 0, kWidth - 1, 200), 64, 32, kBlack, kPanel, false},
		{"glyphs far outside the clip, left out", twice.c_str(), FaceStyle::Regular, 10,
			BPoint(-400, 13)},
		{"a blue mark", "Keep across reboots", FaceStyle::Regular, 10, BPoint(3, 13), BPoint(0, 0),
			BRect(0, 0, kWidth - 1, 39), 0, 40, {27, 82, 140, 255}},
		{"white on black", "Revert", FaceStyle::Bold, 12, BPoint(3, 14), BPoint(0, 0),
			BRect(0, 0, kWidth - 1, 39), 0, 40, {255, 255, 255, 255}, {0, 0, 0, 255}},
		{"grey on grey", "Delete", FaceStyle::Regular, 10, BPoint(3, 13), BPoint(0, 0),
			BRect(0, 0, kWidth - 1, 39), 0, 40, {152, 152, 152, 255}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// Read anew for each case, since cairo's drawing in the case before has raised it.
		const int compositions = pixman_glyph_calls::Compositions();
		cairo_surface_t* ours = Draw(c, Drawer::Kit);
		// Must come before cairo's own drawing below, which raises the same counter. Only the clip
		// on fractions of a pixel may add a composition here, and exactly one.
		EXPECT_EQ(pixman_glyph_calls::Compositions(), compositions + (c.cairoComposites ? 1 : 0))
			<< "cairo composited the glyphs itself";
		cairo_surface_t* cairos = Draw(c, Drawer::Cairo);
		if (c.shows) {
			EXPECT_GT(Inked(cairos, c.background), 0) << "the case shows no text";
		}
		std::string first;
		const int differing = Differing(ours, cairos, &first);
		// Not fatal, so that the images are still written and destroyed and the remaining cases
		// run.
		EXPECT_EQ(differing, 0) << "first at " << first;
		// Both images are saved under the case's name only when they differ, for comparing by eye.
		if (differing != 0) {
			const std::string name = std::string("text-drawing-") + c.what;
			cairo_surface_write_to_png(ours, kit::testing::OutputPath(name + "-kit.png").c_str());
			cairo_surface_write_to_png(cairos,
				kit::testing::OutputPath(name + "-cairo.png").c_str());
		}
		cairo_surface_destroy(ours);
		cairo_surface_destroy(cairos);
	}
}

}  // namespace
