/*
 * Gathers the window's nine edit controls, and the texts in them, in the order of refill_field, so
 * that one index means the same field in both arrays.
 */
#include "editor/EditFields.h"

#include "app/TWindow.h"

#include <TextControl.h>

std::array<BTextControl*, kRefillFields> edit_fields(const TWindow& window)
{
	return {window.clock_text, window.xres_text, window.yres_text, window.sh1_text, window.sh2_text,
		window.hsync_text, window.sv1_text, window.sv2_text, window.vsync_text};
}

refill_texts edit_texts(const TWindow& window)
{
	refill_texts texts;
	const auto fields = edit_fields(window);
	for (int32 i = 0; i < kRefillFields; i++)
		texts[i] = fields[i]->Text();
	return texts;
}
