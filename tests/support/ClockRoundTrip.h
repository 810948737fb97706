// A clock typed into the editor, followed through every conversion between its float MHz and
// whole kHz that Apply, "Current" and Save make, many times over, on whatever screen driver the
// process runs: the kHz count after each round tells whether the clock ever moved.
#pragma once

#include <SupportDefs.h>

#include <string>
#include <vector>

// Type `typed` into the clock field, Apply on the main screen and keep (the handle closes with
// the mode on screen), read "Current" back as the catalogue takes it and load its clock text into
// the field, then Apply again: `rounds` times. The mode is 640 x 480 with VGA porches. Returns
// the pixel clock on the screen after each Apply, or nothing after a refused one.
std::vector<uint32> apply_keep_current_rounds(const std::string& typed, int rounds);

// Type `typed` into the clock field, Save (the line as the file would hold it), read the line
// back as the catalogue reads it and load its clock text into the field, then Save again:
// `rounds` times. Returns the clock stored by each Save.
std::vector<uint32> save_reload_rounds(const std::string& typed, int rounds);
