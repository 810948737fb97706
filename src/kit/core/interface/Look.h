// Kit-internal: the panel look shared by the controls: colours derived from the panel grey,
// bevelled frames, the keyboard focus mark, and where text sits in a control.
#pragma once

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>

namespace kit {

class Painter;

namespace look {

// Tints as factors on the distance to black (above 1) or to white (below 1).
constexpr float kLighten2 = 0.385f;
constexpr float kLighten1 = 0.590f;
constexpr float kDarken1 = 1.147f;
constexpr float kDarken2 = 1.295f;
constexpr float kDarken3 = 1.407f;
constexpr float kDarken4 = 1.630f;

rgb_color Tint(rgb_color color, float tint);
// The colour in which `color` is drawn on a disabled control over `background`.
rgb_color Disabled(rgb_color color, rgb_color background);

rgb_color Text();
rgb_color Focus();

// A frame of two lines: light above and left, dark below and right when raised.
void Bevel(Painter& painter, BRect rect, rgb_color base, bool raised);
// The sunken frame around a text field or a check box: an outer bevel and a dark inner line.
void SunkenFrame(Painter& painter, BRect rect, rgb_color base);

// The baseline that centres capital letters of `font` vertically in `rect`.
float CenteredBaseline(const BFont& font, BRect rect);
// The height of one line of `font`, in whole pixels.
float LineHeight(const BFont& font);

}  // namespace look
}  // namespace kit
