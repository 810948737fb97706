/*
 * Converts timing flags to and from modeline words and adjusts the frame rate for them. The words
 * written by flag_words are those flag_word recognises, one at a time and in any letter case.
 */
#include <TimingFlags.h>

#include <strings.h>

namespace kit {

std::string flag_words(uint32 flags)
{
	std::string words = (flags & B_POSITIVE_HSYNC) != 0 ? "+HSync" : "-HSync";
	words += (flags & B_POSITIVE_VSYNC) != 0 ? " +VSync" : " -VSync";
	if ((flags & B_TIMING_INTERLACED) != 0)
		words += " Interlace";
	if ((flags & B_TIMING_DOUBLESCAN) != 0)
		words += " DoubleScan";
	return words;
}

FlagWord flag_word(std::string_view word, bool* positive)
{
	const auto is = [&word](std::string_view name) {
		return word.size() == name.size()
			&& strncasecmp(word.data(), name.data(), name.size()) == 0;
	};
	if (is("Interlace"))
		return FlagWord::kInterlace;
	if (is("DoubleScan"))
		return FlagWord::kDoubleScan;
	if (word.size() != 6 || (word[0] != '+' && word[0] != '-'))
		return FlagWord::kNone;
	const bool plus = word[0] == '+';
	// The lambda holds word by reference, so it now compares the five letters after the sign. The
	// sign is reported only for a sync word.
	word.remove_prefix(1);
	FlagWord sync = FlagWord::kNone;
	if (is("HSync"))
		sync = FlagWord::kHSync;
	else if (is("VSync"))
		sync = FlagWord::kVSync;
	if (sync != FlagWord::kNone && positive != nullptr)
		*positive = plus;
	return sync;
}

// Interlacing shows two fields per frame, so 30 becomes 60; doublescan draws each line twice, so
// 60 becomes 30.
double shown_vertical_rate(double frame_rate, uint32 flags)
{
	if ((flags & B_TIMING_INTERLACED) != 0)
		frame_rate *= 2;
	if ((flags & B_TIMING_DOUBLESCAN) != 0)
		frame_rate /= 2;
	return frame_rate;
}

}  // namespace kit
