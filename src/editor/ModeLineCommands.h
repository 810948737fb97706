// The commands of the mode-line field's context menu: copying the mode line or an xrandr
// command, pasting a mode line, the sync polarities and scan flags, and the standard timings.
#pragma once

class BMessage;
class TWindow;

// Handles `message` if it is one of the menu's (or the field's request to open it, or the
// clipboard's answer to a paste); false for any other message.
bool mode_line_command(TWindow& window, BMessage* message);
