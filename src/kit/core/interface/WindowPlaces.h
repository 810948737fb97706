// Kit-internal: where the application's windows are on the screen, for the screen services. A
// screen of several outputs is worked on where the user looks: at the output that shows the
// main window, the first of the application's windows still open (those made after it are its
// questions and alerts). Safe from any thread; takes no window's lock.
#pragma once

#include <Rect.h>

#include <optional>

namespace kit {

// A window's frame in screen coordinates, noted when it is made and whenever it moves.
void NoteWindowFrame(const void* window, BRect frame);
void ForgetWindowFrame(const void* window);

// The main window's frame, or nothing while the application has no window.
std::optional<BRect> main_window_frame();

}  // namespace kit
