// Kit-internal: what an application's start readies while it waits for the X server, the
// single-launch check and its settings.
// - The screen driver, on a thread of its own (SpareThread), which then runs the first window:
//   opening the driver's X connection and reading the screen take one or two milliseconds before
//   the first window can be placed. Whoever needs the driver first waits in screen_driver() until
//   it is chosen.
// - The faces of the kit's two fonts, on the application's thread while the driver is chosen:
//   opening a face and readying its hinting take most of a millisecond before the first text can
//   be measured.
#pragma once

namespace kit {

class StartupPreload {
public:
	StartupPreload();
	// Waits until the screen driver is chosen, if no window has taken its thread.
	~StartupPreload();

	StartupPreload(const StartupPreload&) = delete;
	StartupPreload& operator=(const StartupPreload&) = delete;

	// Opens both faces and readies their hinting.
	void ReadyFonts();
};

}  // namespace kit
