/*
 * Derives a control's shades from one base colour, strokes its frames with them and places its
 * text by the font's metrics. Both frames get their colours from Tint, and the sunken one is a
 * lowered bevel with a second frame drawn one pixel inside it. Nothing is cached between calls.
 */
#include "Look.h"

#include "FontCache.h"
#include "Painter.h"

#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>

namespace kit::look {

// A tint of 1 changes nothing. Grey 216 at 1.295 gives 216 * 0.705, so 152; at 0.385 it gives 255
// - 39 * 0.385, so 240. Alpha is kept.
rgb_color Tint(rgb_color color, float tint)
{
	auto apply = [tint](uint8 channel) {
		float value = tint >= 1 ? channel * (2 - tint) : 255 - (255 - channel) * tint;
		return static_cast<uint8>(std::clamp(std::lround(value), 0L, 255L));
	};
	return make_color(apply(color.red), apply(color.green), apply(color.blue), color.alpha);
}

rgb_color Disabled(rgb_color color, rgb_color background)
{
	// One part colour to two parts background; the added 1 rounds to nearest. Black on 216 gives
	// 433 / 3, so 144.
	auto mix = [](uint8 a, uint8 b) {
		return static_cast<uint8>((static_cast<int>(a) + static_cast<int>(b) * 2 + 1) / 3);
	};
	return make_color(mix(color.red, background.red), mix(color.green, background.green),
		mix(color.blue, background.blue));
}

rgb_color Text()
{
	return ui_color(B_PANEL_TEXT_COLOR);
}

rgb_color Focus()
{
	return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}

void Bevel(Painter& painter, BRect rect, rgb_color base, bool raised)
{
	const rgb_color light = Tint(base, kLighten2);
	const rgb_color dark = Tint(base, kDarken2);
	painter.SetColor(raised ? light : dark);
	painter.StrokeLine(rect.LeftBottom(), rect.LeftTop());
	painter.StrokeLine(rect.LeftTop(), rect.RightTop());
	painter.SetColor(raised ? dark : light);
	// Starting one pixel in leaves the bottom-left and top-right corners in the first colour.
	painter.StrokeLine(BPoint(rect.left + 1, rect.bottom), rect.RightBottom());
	painter.StrokeLine(rect.RightBottom(), BPoint(rect.right, rect.top + 1));
}

void SunkenFrame(Painter& painter, BRect rect, rgb_color base)
{
	Bevel(painter, rect, base, false);
	rect.InsetBy(1, 1);
	painter.SetColor(Tint(base, kDarken4));
	painter.StrokeLine(rect.LeftBottom(), rect.LeftTop());
	painter.StrokeLine(rect.LeftTop(), rect.RightTop());
	painter.SetColor(Tint(base, kDarken1));
	painter.StrokeLine(BPoint(rect.left + 1, rect.bottom), rect.RightBottom());
	painter.StrokeLine(rect.RightBottom(), BPoint(rect.right, rect.top + 1));
}

float CenteredBaseline(const BFont& font, BRect rect)
{
	const FontMetrics metrics = Metrics(StyleOf(font), font.Size());
	// Rows top..bottom hold the text; the capitals occupy capHeight rows ending on the baseline.
	const float free = rect.Height() + 1 - metrics.capHeight;
	return rect.top + std::floor(free / 2) + metrics.capHeight - 1;
}

float LineHeight(const BFont& font)
{
	const FontMetrics metrics = Metrics(StyleOf(font), font.Size());
	return std::ceil(metrics.ascent + metrics.descent);
}

}  // namespace kit::look
