// Loading a catalogue entry into the nine edit fields, and what that sets in motion.
//
// The fields are filled only by replacing their texts; every replacement is reported to the
// window, whose handlers parse the text and recompute once per report. The countdown that turns
// "Delete" back into "Save" must outlast exactly those recomputations, so they are counted here
// from the texts before and after the refill rather than assumed.
#pragma once

#include <SupportDefs.h>

#include <array>
#include <string>
#include <string_view>

struct video_mode;

// Positions of the texts in the order they are replaced: clock, X, Y, SH1, SH2, HSync, SV1,
// SV2, VSync.
enum refill_field : int32 {
	kClockField,
	kXField,
	kYField,
	kSH1Field,
	kSH2Field,
	kHSyncField,
	kSV1Field,
	kSV2Field,
	kVSyncField,
	kRefillFields,
};

using refill_texts = std::array<std::string, kRefillFields>;

// The texts a catalogue entry puts into the fields: the clock with three decimals, the sync
// widths derived from the totals.
refill_texts texts_of_mode(const video_mode& mode);

// Reports a text control sends when its text is replaced: one for removing a non-empty text,
// one for inserting a non-empty text.
int32 replacement_reports(std::string_view old_text, std::string_view new_text);

// Recomputations that replacing the texts `before` by `after` causes once every report has been
// handled. An X or Y above the limit is replaced by the limit while its first report is
// handled, and that replacement reports in turn.
int32 refill_recomputations(const refill_texts& before, const refill_texts& after);
