/*
 * Turns a display timing into mode line text by first copying it into a plain set of numbers with
 * the clock in MHz, then printing those: the quoted name if there is one, the nine numbers, and
 * the flag words where needed.
 */
#include <ModeLineText.h>

#include <cinttypes>
#include <cstdio>

namespace kit {

mode_line_numbers mode_line_numbers_of(const display_timing& timing)
{
	return {timing.pixel_clock / 1000.0, timing.h_display, timing.h_sync_start, timing.h_sync_end,
		timing.h_total, timing.v_display, timing.v_sync_start, timing.v_sync_end, timing.v_total,
		timing.flags};
}

std::string format_mode_line(const mode_line_numbers& n, const mode_line_form& form)
{
	// A float clock may have 39 digits before its point: the length is measured first.
	const auto numbers = [&n, &form](char* text, size_t size) {
		return snprintf(text, size,
			"%.*f %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64
			" %" PRId64,
			form.clock_decimals, n.clock_mhz, n.h_display, n.h_sync_start, n.h_sync_end, n.h_total,
			n.v_display, n.v_sync_start, n.v_sync_end, n.v_total);
	};
	const int length = numbers(nullptr, 0);
	if (length < 0)
		return {};
	std::string text(static_cast<size_t>(length), '\0');
	// The extra byte is for the null that snprintf writes, which lands on the string's own
	// terminator.
	numbers(text.data(), text.size() + 1);

	std::string line;
	if (!form.name.empty())
		line = "\"" + std::string(form.name) + "\" ";
	line += text;
	// Flags are left out only when both syncs are positive and no other mode line flag is set,
	// unless the form asks for them.
	if (form.all_flags || (n.flags & kModeLineFlags) != kPositiveSyncs)
		line += " " + flag_words(n.flags);
	return line;
}

std::string format_mode_line(const display_timing& timing)
{
	return format_mode_line(mode_line_numbers_of(timing));
}

}  // namespace kit
