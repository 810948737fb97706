/*
 * Gives the interface its fixed colours and its beep. Each beep is counted before it goes to the
 * display backend, and the count can be read back from any thread.
 */
#include <InterfaceDefs.h>

#include "BeepCounter.h"
#include "DisplayBackend.h"

#include <atomic>

rgb_color ui_color(color_which which)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
		case B_MENU_BACKGROUND_COLOR:
			return make_color(216, 216, 216);
		case B_MENU_SELECTION_BACKGROUND_COLOR:
			return make_color(152, 152, 152);
		case B_KEYBOARD_NAVIGATION_COLOR:
			return make_color(0, 0, 229);
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_SHINE_COLOR:
			return make_color(255, 255, 255);
		case B_CONTROL_BACKGROUND_COLOR:
			return make_color(245, 245, 245);
		case B_CONTROL_HIGHLIGHT_COLOR:
			return make_color(102, 152, 203);
		case B_MENU_ITEM_TEXT_COLOR:
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
		case B_PANEL_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_CONTROL_BORDER_COLOR:
		case B_SHADOW_COLOR:
			return make_color(0, 0, 0);
	}
	// A value the switch does not list gets the panel grey.
	return make_color(216, 216, 216);
}

namespace {

std::atomic<int32> sBeeps{0};

}  // namespace

void beep()
{
	// Relaxed order is enough: the count stays exact, but a reader may infer nothing about other
	// memory from it.
	sBeeps.fetch_add(1, std::memory_order_relaxed);
	kit::display_backend().Beep();
}

int32 kit::BeepCount()
{
	return sBeeps.load(std::memory_order_relaxed);
}
