/*
 * Copies the window's numbers into one record and turns porches and sync widths into the running
 * positions a mode line lists.
 */
#include "editor/TimingFields.h"

#include "app/TWindow.h"
#include "editor/Timing.h"

timing_fields timing_fields_of(const TWindow& w)
{
	return {
		w.clock_mhz, w.xres, w.sh1, w.sh2, w.hsync, w.yres, w.sv1, w.sv2, w.vsync, w.timing_flags};
}

kit::mode_line_numbers mode_line_numbers_of(const timing_fields& f, double clock_mhz)
{
	// With X 1920, sh2 128, hsync 200 and sh1 328 this gives 1920, 2048, 2248, 2576.
	return {clock_mhz, f.xres, line_total(f.xres, 0, f.sh2, 0),
		line_total(f.xres, 0, f.sh2, f.hsync), line_total(f.xres, f.sh1, f.sh2, f.hsync), f.yres,
		line_total(f.yres, 0, f.sv2, 0), line_total(f.yres, 0, f.sv2, f.vsync),
		line_total(f.yres, f.sv1, f.sv2, f.vsync), f.flags};
}
