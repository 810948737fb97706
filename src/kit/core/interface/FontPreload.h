// Kit-internal: the faces of the kit's two fonts, opened on a thread of their own while the
// application starts. Opening a face and readying its hinting take most of a millisecond, which
// the start would otherwise spend before its first text is measured; meanwhile the application
// waits for the X server, the single-launch check and its settings. Whoever needs a face first
// waits in the font cache until it is open.
#pragma once

#include <thread>

namespace kit {

class FontPreload {
public:
	FontPreload();
	// Waits until the faces are open.
	~FontPreload();

	FontPreload(const FontPreload&) = delete;
	FontPreload& operator=(const FontPreload&) = delete;

private:
	std::thread fThread;
};

}  // namespace kit
