// The timing members of the main window: they read the editor's fields and show the results
// through the controls; the arithmetic and the texts come from Timing.h and TimingText.h.
#include "app/TWindow.h"

#include "catalogue/VideoMode.h"
#include "editor/Countdown.h"
#include "editor/EditFields.h"
#include "editor/Refill.h"
#include "editor/Timing.h"
#include "editor/TimingText.h"

#include <Button.h>
#include <StringView.h>
#include <TextControl.h>
#include <TimingFlags.h>

void TWindow::calculate()
{
	h_total = line_total(xres, sh1, sh2, hsync);
	v_total = line_total(yres, sv1, sv2, vsync);

	if (const auto rate = horizontal_refresh(clock_mhz, h_total)) {
		h_refresh = *rate;
		h_refresh_view->SetText(horizontal_refresh_text(h_refresh).c_str());
	}
	if (const auto rate = vertical_refresh(clock_mhz, h_total, v_total)) {
		v_refresh = static_cast<float>(kit::shown_vertical_rate(*rate, timing_flags));
		v_refresh_view->SetText(vertical_refresh_text(v_refresh).c_str());
	}

	mode_line_text->SetText(mode_line(timing_fields_of(*this)).c_str());

	if (calc > 0) {
		calc--;
		if (calc == 0)
			set_label(true);
	}
}

void TWindow::set_label(bool save)
{
	label_is_save = save;
	save_button->SetLabel(save ? "Save" : "Delete");
}

void TWindow::set_active_mode(int32 index)
{
	load_mode(timings[index]);
}

void TWindow::load_mode(const video_mode& mode)
{
	// The flags first, so that every recomputation the new texts cause shows them.
	timing_flags = mode.flags & kit::kModeLineFlags;
	const refill_texts texts = texts_of_mode(mode);
	const auto fields = edit_fields(*this);
	for (int32 i = 0; i < kRefillFields; i++)
		fields[i]->SetText(texts[i].c_str());
}

std::string TWindow::to_string(int32 value)
{
	return decimal_text(value);
}
