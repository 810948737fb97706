#include "FontCache.h"

#include <KitIdentity.h>

#include "FontFileStream.h"
#include "GlyphImages.h"
#include "Utf8.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <unistd.h>

namespace kit {
namespace {

#ifndef SW_FONT_DIR_HINT
#define SW_FONT_DIR_HINT "/usr/share/fonts/truetype/liberation2"
#endif

constexpr const char* kFontDirectory = SW_FONT_DIR_HINT;

// Embedded bitmaps stay off, as they are for a face cairo opens from a file name itself.
constexpr FT_Int32 kFaceLoadFlags = FT_LOAD_NO_BITMAP;
// How cairo loads the glyphs of those faces with the options the cache gives its fonts (below):
// the face's flags, and the light hinting that slight hinting stands for.
constexpr FT_Int32 kGlyphLoadFlags = kFaceLoadFlags | FT_LOAD_TARGET_LIGHT;

struct FaceSource {
	const char* fileName;
	const char* fontconfigPattern;
	cairo_font_weight_t weight;
};

const FaceSource kSources[] = {
	{"LiberationSans-Regular.ttf", "Liberation Sans:style=Regular", CAIRO_FONT_WEIGHT_NORMAL},
	{"LiberationSans-Bold.ttf", "Liberation Sans:style=Bold", CAIRO_FONT_WEIGHT_BOLD},
};

// Fontconfig's best match for `pattern`, for machines where the font is installed elsewhere.
std::string MatchWithFontconfig(const char* pattern)
{
	std::string file;
	FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
	if (query == nullptr)
		return file;
	FcConfigSubstitute(nullptr, query, FcMatchPattern);
	FcDefaultSubstitute(query);
	FcResult result = FcResultNoMatch;
	FcPattern* match = FcFontMatch(nullptr, query, &result);
	FcChar8* path = nullptr;
	if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
		file = reinterpret_cast<const char*>(path);
	if (match != nullptr)
		FcPatternDestroy(match);
	FcPatternDestroy(query);
	return file;
}

// The face of `file` for cairo, or null when FreeType cannot read it. Its stream and face live
// as long as the process, as the cache does.
cairo_font_face_t* OpenFace(const std::string& file)
{
	static FT_Library library = [] {
		FT_Library created = nullptr;
		return FT_Init_FreeType(&created) == 0 ? created : nullptr;
	}();
	if (library == nullptr)
		return nullptr;
	FT_Stream stream = OpenFontFileStream(file);
	if (stream == nullptr)
		return nullptr;
	FT_Open_Args args{};
	args.flags = FT_OPEN_STREAM;
	args.stream = stream;
	FT_Face face = nullptr;
	if (FT_Open_Face(library, &args, 0, &face) != 0) {
		CloseFontFileStream(stream);
		return nullptr;
	}
	return cairo_ft_font_face_create_for_ft_face(face, kFaceLoadFlags);
}

// What plain ASCII text needs of a font, character by character, each measured the first time a
// text holds it: loading and hinting all 95 glyphs of every font up front took over a
// millisecond of the program's start, for characters most windows never show.
struct AsciiTable {
	// In whole pixels, for measuring.
	std::array<float, 128> advances{};
	// As cairo holds them (a whole pixel give or take a rounding), for placing glyphs.
	std::array<double, 128> exactAdvances{};
	std::array<unsigned long, 128> glyphs{};
	std::array<bool, 128> measured{};
	// One glyph that advances along the baseline: only then is a text drawn from the table.
	std::array<bool, 128> drawable{};
};

bool IsPrintableAscii(std::string_view text)
{
	return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// The extents of the printable ASCII character `c` in `font`, as cairo_scaled_font_text_extents
// gives them, and its glyph when it is one glyph (else `glyph` is left alone and false returned).
// cairo finds a character's glyph through fontconfig, which looks in the face's Unicode map; for
// a face whose selected map is Unicode's and that has the glyph, the map gives the same glyph
// directly, without bringing fontconfig's code into memory at start.
bool AsciiExtents(cairo_scaled_font_t* font, unsigned char c, cairo_text_extents_t* extents,
	unsigned long* glyph)
{
	unsigned long found = 0;
	if (cairo_scaled_font_get_type(font) == CAIRO_FONT_TYPE_FT) {
		if (FT_Face face = cairo_ft_scaled_font_lock_face(font)) {
			if (face->charmap != nullptr && face->charmap->encoding == FT_ENCODING_UNICODE)
				found = FT_Get_Char_Index(face, c);
			cairo_ft_scaled_font_unlock_face(font);
		}
	}
	if (found != 0) {
		const cairo_glyph_t one{found, 0, 0};
		cairo_scaled_font_glyph_extents(font, &one, 1, extents);
		*glyph = found;
		return true;
	}
	const char text[2] = {static_cast<char>(c), '\0'};
	cairo_scaled_font_text_extents(font, text, extents);
	cairo_glyph_t* glyphs = nullptr;
	int count = 0;
	const cairo_status_t status = cairo_scaled_font_text_to_glyphs(font, 0, 0, text, 1, &glyphs,
		&count, nullptr, nullptr, nullptr);
	const bool single = status == CAIRO_STATUS_SUCCESS && count == 1;
	if (single)
		*glyph = glyphs[0].index;
	cairo_glyph_free(glyphs);
	return single;
}

FontMetrics MeasureMetrics(cairo_scaled_font_t* font)
{
	cairo_font_extents_t extents;
	cairo_scaled_font_extents(font, &extents);
	cairo_text_extents_t capital;
	unsigned long glyph = 0;
	AsciiExtents(font, 'H', &capital, &glyph);
	FontMetrics metrics;
	metrics.ascent = static_cast<float>(extents.ascent);
	metrics.descent = static_cast<float>(extents.descent);
	metrics.leading = std::max(0.0f,
		static_cast<float>(extents.height - extents.ascent - extents.descent));
	metrics.capHeight = static_cast<float>(std::ceil(-capital.y_bearing));
	return metrics;
}

class FontCache {
public:
	static FontCache& Get()
	{
		// Never destroyed: scaled fonts stay valid for threads that outlive static destruction.
		static FontCache* cache = new FontCache;
		return *cache;
	}

	cairo_scaled_font_t* Scaled(FaceStyle style, float size)
	{
		const auto key = std::make_pair(static_cast<int>(style), std::lround(size * 64));
		std::lock_guard lock(fMutex);
		auto found = fScaled.find(key);
		if (found != fScaled.end())
			return found->second;
		cairo_matrix_t fontMatrix;
		cairo_matrix_t identity;
		cairo_matrix_init_scale(&fontMatrix, size, size);
		cairo_matrix_init_identity(&identity);
		cairo_scaled_font_t* font = cairo_scaled_font_create(Face(style), &fontMatrix, &identity,
			fOptions);
		fScaled.emplace(key, font);
		if (!File(style).empty())
			fGlyphImages.emplace(font, GlyphImages(font, kGlyphLoadFlags));
		return font;
	}

	// The images of `count` glyphs of `font`, rendered as cairo renders them, while they are
	// glyphs of one of the kit's own faces (whose load flags the cache knows) that cairo renders
	// as GlyphImages does. Images once made never change or move.
	bool Images(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count,
		const GlyphImage** images)
	{
		std::lock_guard lock(fMutex);
		auto found = fGlyphImages.find(font);
		if (found == fGlyphImages.end())
			return false;
		for (int i = 0; i < count; i++) {
			const GlyphImage& image = found->second.Get(glyphs[i].index);
			if (!image.usable)
				return false;
			images[i] = &image;
		}
		return true;
	}

	// Runs `use` while no other thread uses the cache's faces.
	template <typename Use>
	auto WithFaces(Use&& use)
	{
		std::lock_guard lock(fMutex);
		return use();
	}

	const std::string& File(FaceStyle style) { return fFaces[Index(style)].file; }

	// The metrics of a size are asked for by every text drawn; they are measured once.
	FontMetrics Metrics(FaceStyle style, float size)
	{
		cairo_scaled_font_t* font = Scaled(style, size);
		std::lock_guard lock(fMutex);
		auto found = fMetrics.find(font);
		if (found != fMetrics.end())
			return found->second;
		return fMetrics.emplace(font, MeasureMetrics(font)).first->second;
	}

	// The glyph and the advance of each printable ASCII character in `font`, those of `text`
	// measured by the time it returns. With hinted metrics a text's advance is the sum of its
	// glyphs' whole-pixel advances, so plain ASCII text (labels, menu items by the hundred
	// thousand) is measured by table instead of by shaping, and drawn from the table too.
	// Entries once measured never change, and the table never moves: they can be read after
	// the lock is let go while other threads measure other characters.
	const AsciiTable& Ascii(cairo_scaled_font_t* font, std::string_view text)
	{
		std::lock_guard lock(fMutex);
		AsciiTable& table = fAscii[font];
		for (char character : text) {
			const auto c = static_cast<unsigned char>(character);
			if (!table.measured[c])
				Measure(font, c, table);
		}
		return table;
	}

private:
	struct LoadedFace {
		std::string file;
		cairo_font_face_t* face = nullptr;
	};

	FontCache()
	{
		fOptions = cairo_font_options_create();
		// Grey antialiasing with slight hinting, and advances rounded to whole pixels, so that
		// text widths are integers and labels line up with the pixel grid.
		cairo_font_options_set_antialias(fOptions, CAIRO_ANTIALIAS_GRAY);
		cairo_font_options_set_hint_style(fOptions, CAIRO_HINT_STYLE_SLIGHT);
		cairo_font_options_set_hint_metrics(fOptions, CAIRO_HINT_METRICS_ON);
		for (int i = 0; i < 2; i++)
			fFaces[i] = Load(kSources[i]);
	}

	static void Measure(cairo_scaled_font_t* font, unsigned char c, AsciiTable& table)
	{
		cairo_text_extents_t extents;
		unsigned long glyph = 0;
		const bool single = AsciiExtents(font, c, &extents, &glyph);
		table.advances[c] = static_cast<float>(extents.x_advance);
		table.exactAdvances[c] = extents.x_advance;
		table.drawable[c] = single && extents.y_advance == 0;
		if (table.drawable[c])
			table.glyphs[c] = glyph;
		table.measured[c] = true;
	}

	static int Index(FaceStyle style) { return style == FaceStyle::Bold ? 1 : 0; }

	cairo_font_face_t* Face(FaceStyle style) { return fFaces[Index(style)].face; }

	static LoadedFace Load(const FaceSource& source)
	{
		LoadedFace loaded;
		std::string file = std::string(kFontDirectory) + "/" + source.fileName;
		if (access(file.c_str(), R_OK) != 0) {
			file = MatchWithFontconfig(source.fontconfigPattern);
			kit::print_warning("%s/%s is missing; using %s\n", kFontDirectory, source.fileName,
				file.empty() ? "the default sans-serif face" : file.c_str());
		}
		if (file.empty()) {
			loaded.face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
				source.weight);
			return loaded;
		}
		loaded.face = OpenFace(file);
		if (loaded.face == nullptr) {
			kit::print_warning("%s cannot be read as a font; using the default sans-serif face\n",
				file.c_str());
			loaded.face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
				source.weight);
			return loaded;
		}
		loaded.file = file;
		return loaded;
	}

	// Held for every use of the faces, through cairo or directly: the glyph images are rendered
	// from a face that cairo, which locks it for its own use only, could be loading a glyph of on
	// another thread.
	std::mutex fMutex;
	cairo_font_options_t* fOptions = nullptr;
	LoadedFace fFaces[2];
	std::map<std::pair<int, long>, cairo_scaled_font_t*> fScaled;
	std::map<cairo_scaled_font_t*, AsciiTable> fAscii;
	std::map<cairo_scaled_font_t*, FontMetrics> fMetrics;
	std::map<cairo_scaled_font_t*, GlyphImages> fGlyphImages;
};

}  // namespace

cairo_scaled_font_t* ScaledFont(FaceStyle style, float size)
{
	return FontCache::Get().Scaled(style, size);
}

bool AsciiGlyphs(cairo_scaled_font_t* font, std::string_view text, double x, double y,
	cairo_glyph_t* glyphs)
{
	if (!IsPrintableAscii(text))
		return false;
	const AsciiTable& table = FontCache::Get().Ascii(font, text);
	if (!std::all_of(text.begin(), text.end(),
			[&](char c) { return table.drawable[static_cast<unsigned char>(c)]; }))
		return false;
	// Placed as cairo_scaled_font_text_to_glyphs places them: each glyph where the advances of
	// those before it end.
	for (size_t i = 0; i < text.size(); i++) {
		const auto c = static_cast<unsigned char>(text[i]);
		glyphs[i].index = table.glyphs[c];
		glyphs[i].x = x;
		glyphs[i].y = y;
		x += table.exactAdvances[c];
	}
	return true;
}

bool GlyphImagesOf(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count,
	const GlyphImage** images)
{
	return FontCache::Get().Images(font, glyphs, count, images);
}

std::vector<cairo_glyph_t> TextGlyphs(cairo_scaled_font_t* font, const std::string& text,
	double x, double y)
{
	cairo_glyph_t* glyphs = nullptr;
	int count = 0;
	const cairo_status_t status = FontCache::Get().WithFaces([&] {
		return cairo_scaled_font_text_to_glyphs(font, x, y, text.data(),
			static_cast<int>(text.size()), &glyphs, &count, nullptr, nullptr, nullptr);
	});
	std::vector<cairo_glyph_t> laidOut;
	if (status == CAIRO_STATUS_SUCCESS)
		laidOut.assign(glyphs, glyphs + count);
	cairo_glyph_free(glyphs);
	return laidOut;
}

void ShowGlyphsWithCairo(cairo_t* cairo, cairo_scaled_font_t* font, const cairo_glyph_t* glyphs,
	int count)
{
	FontCache::Get().WithFaces([&] {
		cairo_set_scaled_font(cairo, font);
		cairo_show_glyphs(cairo, glyphs, count);
	});
}

const std::string& FontFile(FaceStyle style)
{
	return FontCache::Get().File(style);
}

float TextWidth(FaceStyle style, float size, std::string_view text)
{
	if (text.empty())
		return 0;
	cairo_scaled_font_t* font = ScaledFont(style, size);
	if (IsPrintableAscii(text)) {
		const std::array<float, 128>& advances = FontCache::Get().Ascii(font, text).advances;
		float width = 0;
		for (char c : text)
			width += advances[static_cast<unsigned char>(c)];
		return width;
	}
	const std::string valid = ValidUtf8(text);
	cairo_text_extents_t extents;
	FontCache::Get().WithFaces(
		[&] { cairo_scaled_font_text_extents(font, valid.c_str(), &extents); });
	return static_cast<float>(extents.x_advance);
}

FontMetrics Metrics(FaceStyle style, float size)
{
	return FontCache::Get().Metrics(style, size);
}

std::vector<float> CharacterOffsets(FaceStyle style, float size, std::string_view text)
{
	std::vector<float> offsets(text.size() + 1, 0.0f);
	if (text.empty())
		return offsets;
	cairo_scaled_font_t* font = ScaledFont(style, size);
	// Plain ASCII: one glyph a character, each advancing by its whole-pixel width (see Ascii),
	// so the boundaries are the running sums of the table.
	if (IsPrintableAscii(text)) {
		const std::array<float, 128>& advances = FontCache::Get().Ascii(font, text).advances;
		for (size_t i = 0; i < text.size(); i++)
			offsets[i + 1] = offsets[i] + advances[static_cast<unsigned char>(text[i])];
		return offsets;
	}
	cairo_glyph_t* glyphs = nullptr;
	int glyphCount = 0;
	cairo_text_cluster_t* clusters = nullptr;
	int clusterCount = 0;
	cairo_text_cluster_flags_t flags{};
	FontCache& cache = FontCache::Get();
	const cairo_status_t status = cache.WithFaces([&] {
		return cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(),
			static_cast<int>(text.size()), &glyphs, &glyphCount, &clusters, &clusterCount, &flags);
	});
	if (status != CAIRO_STATUS_SUCCESS) {
		// Malformed text: measure prefix by prefix, slowly but correctly.
		for (size_t i = 1; i <= text.size(); i++)
			offsets[i] = TextWidth(style, size, text.substr(0, CharacterStart(text, i)));
		return offsets;
	}
	cache.WithFaces([&] {
		size_t byte = 0;
		int glyph = 0;
		float x = 0;
		for (int c = 0; c < clusterCount; c++) {
			for (int i = 0; i < clusters[c].num_bytes; i++)
				offsets[byte + i] = x;
			byte += clusters[c].num_bytes;
			cairo_text_extents_t extents;
			cairo_scaled_font_glyph_extents(font, glyphs + glyph, clusters[c].num_glyphs,
				&extents);
			x += static_cast<float>(extents.x_advance);
			glyph += clusters[c].num_glyphs;
		}
		offsets[text.size()] = x;
	});
	cairo_glyph_free(glyphs);
	cairo_text_cluster_free(clusters);
	return offsets;
}

}  // namespace kit
