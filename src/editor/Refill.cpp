/*
 * Turns a mode into the nine field texts and counts the recomputations that putting them into the
 * fields will cause. The count is made from texts alone, without touching a control.
 */
#include "editor/Refill.h"

#include "catalogue/VideoMode.h"
#include "editor/FieldInput.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

refill_texts texts_of_mode(const video_mode& mode)
{
	return {
		clock_text(mode.pixel_clock / 1000.0),
		decimal_text(mode.h_display),
		decimal_text(mode.v_display),
		decimal_text(mode.h_back_porch),
		decimal_text(mode.h_front_porch),
		decimal_text(sync_width(mode.h_total, mode.h_display, mode.h_back_porch,
			mode.h_front_porch)),
		decimal_text(mode.v_back_porch),
		decimal_text(mode.v_front_porch),
		decimal_text(sync_width(mode.v_total, mode.v_display, mode.v_back_porch,
			mode.v_front_porch)),
	};
}

int32 replacement_reports(std::string_view old_text, std::string_view new_text)
{
	return (old_text.empty() ? 0 : 1) + (new_text.empty() ? 0 : 1);
}

int32 refill_recomputations(const refill_texts& before, const refill_texts& after)
{
	int32 reports = 0;
	// Equal texts count as well: "800" over "800" is one removal and one insertion, so 2.
	for (int32 i = 0; i < kRefillFields; i++)
		reports += replacement_reports(before[i], after[i]);
	const std::string limit = decimal_text(kMaxResolution);
	// For example, X going from "800" to "4000" gives 2 reports, and the limit "3000" replacing
	// "4000" gives 2 more, 4 in all.
	for (int32 i : {kXField, kYField}) {
		if (parse_integer(after[i].c_str()) > kMaxResolution)
			reports += replacement_reports(after[i], limit);
	}
	return reports;
}
