// The built-in head of the catalogue: entry 0 from the screen's mode, entries 1 to 7 the presets.
#pragma once

#include "catalogue/VideoMode.h"

#include <Accelerant.h>

namespace catalogue {

// Entries 0 to 8: "Current", the seven presets and the unfilled entry 8, which holds no mode
// (the menu shows a separator there, and its index selects nothing).
constexpr int32 kPresetCount = 7;
constexpr int32 kSeparatorEntry = kPresetCount + 1;
constexpr int32 kHeadEntries = kSeparatorEntry + 1;

extern const video_mode preset_modes[kPresetCount];

// Entry 0, "Current": the screen's timing with its sync positions turned into porches, and the
// flags of its mode line.
video_mode current_mode_entry(const display_mode& mode);
// Entry 0 read anew from the screen, so that choosing "Current" loads the mode shown at that
// moment, also after a change of mode from outside. Nothing without a catalogue.
void refresh_current_entry();

// Fills entries 0 to 8 of `head`: entry 0 from `mode`, the presets, and a cleared entry 8.
void fill_head(video_mode* head, const display_mode& mode);

}  // namespace catalogue
