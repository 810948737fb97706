// Kit-internal: what an application's start readies on threads of its own while the main thread
// waits for the X server, the single-launch check and its settings.
// - The faces of the kit's two fonts: opening a face and readying its hinting take most of a
//   millisecond before the first text can be measured. Whoever needs a face first waits in the
//   font cache until it is open.
// - The screen driver: opening its X connection and reading the screen take one or two
//   milliseconds before the first window can be placed. Whoever needs the driver first waits in
//   screen_driver() until it is chosen.
#pragma once

#include <thread>

namespace kit {

class StartupPreload {
public:
	StartupPreload();
	// Waits until both are ready.
	~StartupPreload();

	StartupPreload(const StartupPreload&) = delete;
	StartupPreload& operator=(const StartupPreload&) = delete;

private:
	std::thread fFonts;
	std::thread fScreen;
};

}  // namespace kit
