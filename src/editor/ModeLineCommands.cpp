/*
 * Carries out the commands of the mode line's context menu on the window. mode_line_command picks
 * the command: flag commands rewrite timing_flags and recompute, while a pasted line or a computed
 * standard timing passes a size check and then reaches the edit fields through load_mode. Pasting
 * takes two messages, the request to the clipboard and its later answer, which comes back through
 * the same switch. Whatever cannot be loaded ends in one alert, before load_mode is called.
 */
#include "editor/ModeLineCommands.h"

#include "app/ModeLineMenu.h"
#include "app/TWindow.h"
#include "catalogue/BuiltInModes.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

#include <Alert.h>
#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <Message.h>
#include <PastedModeLine.h>
#include <PopUpMenu.h>
#include <StandardTimings.h>
#include <TextControl.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The refresh a standard timing is computed for when the window shows none.
constexpr double kDefaultRefresh = 60;

// Nothing is loaded: the beep, the reason on standard error and in an alert, which the window
// waits for.
void refuse(const std::string& what, const std::string& why)
{
	beep();
	const std::string text = what + why;
	std::fprintf(stderr, "Scanwright: %s\n", text.c_str());
	(new BAlert("Scanwright", text.c_str(), "OK"))->Go();
}

// A mode the fields can show as it is: X and Y are limited to the sliders' range, and a larger
// one would be cut.
bool fits_the_fields(const display_timing& timing, const std::string& what)
{
	// A value of 3000 passes and 3001 is refused. The width is tested first, so when both are too
	// large the alert names only the width.
	for (const auto& [value, name] :
		{std::pair<uint16, const char*>{timing.h_display, "width"}, {timing.v_display, "height"}}) {
		if (value > kMaxResolution) {
			refuse(what,
				"its " + std::string(name) + " of " + std::to_string(value)
					+ " is beyond the fields' " + std::to_string(kMaxResolution));
			return false;
		}
	}
	return true;
}

// Loads `timing` into the edit fields as choosing a menu entry does, with its flags.
void load_timing(TWindow& window, const display_timing& timing)
{
	display_mode mode;
	mode.timing = timing;
	window.load_mode(catalogue::current_mode_entry(mode));
}

// The marks are set from the window's flags each time the menu opens, because loading a mode
// changes the flags too. A message without a point opens nothing.
void open_menu(TWindow& window, BMessage* message)
{
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	BPopUpMenu* menu = window.mode_line_menu;
	const uint32 flags = window.timing_flags;
	// Numbers the four polarities as the menu orders them: a negative HSync counts 2, a negative
	// VSync 1. So -HSync +VSync gives 2 + 0 = 2 and marks the third entry of the group.
	const int32 polarity = ((flags & B_POSITIVE_HSYNC) != 0 ? 0 : 2)
		+ ((flags & B_POSITIVE_VSYNC) != 0 ? 0 : 1);
	for (int32 i = 0; i < 4; i++)
		menu->ItemAt(kPolarityItems + i)->SetMarked(i == polarity);
	menu->ItemAt(kInterlaceItem)->SetMarked((flags & B_TIMING_INTERLACED) != 0);
	menu->ItemAt(kDoubleScanItem)->SetMarked((flags & B_TIMING_DOUBLESCAN) != 0);
	menu->Go(window.mode_line_text, where, message->GetBool("keyboard", false));
}

// Replaces the bits in `mask` and keeps the others. `value` must lie within `mask`, since it is
// ORed in as it is. The recomputation brings the shown rates and mode line in step with the new
// flags.
void set_flags(TWindow& window, uint32 mask, uint32 value)
{
	window.timing_flags = (window.timing_flags & ~mask) | value;
	window.calculate();
}

void pasted(TWindow& window, BMessage* message)
{
	const std::string what = "This mode line cannot be loaded: ";
	std::string text;
	if (!message->GetBool("found", false) || message->FindString("text", &text) != B_OK) {
		refuse(what, "the clipboard holds no text");
		return;
	}
	const kit::pasted_mode_line line = kit::parse_pasted_mode_line(text);
	if (line.status != B_OK) {
		refuse(what, line.refusal);
		return;
	}
	if (fits_the_fields(line.timing, what))
		load_timing(window, line.timing);
}

// X, Y and the vertical refresh the window shows, in whole Hz, through `formula`.
void standard_timing(TWindow& window, kit::TimingFormula formula)
{
	// A shown 59.94 Hz asks the formula for 60. A rate of 0.4 rounds to 0 and, like NaN or an
	// infinity, gives way to the default.
	const double shown = std::round(window.v_refresh);
	const double refresh = std::isfinite(shown) && shown >= 1 ? shown : kDefaultRefresh;
	const std::string what = "There are no standard timings for this mode: ";
	const kit::standard_timing result = kit::compute_standard_timing(formula, window.xres,
		window.yres, refresh);
	if (result.status != B_OK) {
		refuse(what, result.refusal);
		return;
	}
	if (fits_the_fields(result.timing, what))
		load_timing(window, result.timing);
}

}  // namespace

bool mode_line_command(TWindow& window, BMessage* message)
{
	// Both sync bits are in the mask, so choosing a polarity also clears the bit of a sync that is
	// to be negative.
	constexpr uint32 kPolarities = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;
	switch (message->what) {
		case kMsgModeLineMenu:
			open_menu(window, message);
			return true;
		case kMsgCopyModeLine:
			BClipboard().SetText(&window, window.mode_line_text->Text());
			return true;
		case kMsgCopyXrandrCommand:
			BClipboard().SetText(&window,
				xrandr_command(timing_fields_of(window), window.v_refresh).c_str());
			return true;
		case kMsgPasteModeLine:
			BClipboard().RequestText(&window, kMsgPastedText);
			return true;
		case kMsgPastedText:
			pasted(window, message);
			return true;
		case kMsgPositiveSyncs:
			set_flags(window, kPolarities, kPolarities);
			return true;
		case kMsgPositiveHNegativeV:
			set_flags(window, kPolarities, B_POSITIVE_HSYNC);
			return true;
		case kMsgNegativeHPositiveV:
			set_flags(window, kPolarities, B_POSITIVE_VSYNC);
			return true;
		case kMsgNegativeSyncs:
			set_flags(window, kPolarities, 0);
			return true;
		case kMsgInterlace:
			// The complement cut to one bit toggles it: a set flag yields 0, a clear one yields
			// the flag.
			set_flags(window, B_TIMING_INTERLACED, ~window.timing_flags & B_TIMING_INTERLACED);
			return true;
		case kMsgDoubleScan:
			set_flags(window, B_TIMING_DOUBLESCAN, ~window.timing_flags & B_TIMING_DOUBLESCAN);
			return true;
		case kMsgTimingsFromCvt:
			standard_timing(window, kit::TimingFormula::kCvt);
			return true;
		case kMsgTimingsFromCvtReduced:
			standard_timing(window, kit::TimingFormula::kCvtReducedBlanking);
			return true;
		case kMsgTimingsFromGtf:
			standard_timing(window, kit::TimingFormula::kGtf);
			return true;
		default:
			return false;
	}
}
