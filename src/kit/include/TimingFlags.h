// The timing flags a mode line carries, and their X11 words: "+HSync"/"-HSync",
// "+VSync"/"-VSync", "Interlace", "DoubleScan".
#pragma once

#include <Accelerant.h>

#include <string>
#include <string_view>

namespace kit {

// The display_timing flags that a mode line describes; the others have no word.
constexpr uint32 kModeLineFlags = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC | B_TIMING_INTERLACED
	| B_TIMING_DOUBLESCAN;
// A progressive mode with both syncs positive: what a mode line without flag words means.
constexpr uint32 kPositiveSyncs = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;

// Both polarities, then "Interlace" and "DoubleScan" where set: "-HSync +VSync Interlace".
std::string flag_words(uint32 flags);

// What one word of a mode line says about the flags, in any case of its letters.
enum class FlagWord {
	kNone,  // not a flag word
	kHSync,
	kVSync,
	kInterlace,
	kDoubleScan,
};
// Which flag `word` names; for a polarity, whether it is positive goes to `positive`.
FlagWord flag_word(std::string_view word, bool* positive = nullptr);

// The rate a mode line's numbers give, clock / (h_total × v_total), as a monitor sees it: the
// field rate of an interlaced mode (twice the frame rate), half of it for a double-scanned one.
double shown_vertical_rate(double frame_rate, uint32 flags);

}  // namespace kit
