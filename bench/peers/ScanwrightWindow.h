// Where a person clicks and looks in Scanwright's windows, in each window's own coordinates:
// the main window's frames are fixed (the program lays out its controls at set places), and the
// confirmation window is 300 by 100 with its buttons at set places too.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace scanwright_window {

constexpr const char* kMainTitle = "Scanwright";
constexpr const char* kQuestionTitle = "Scanwright ModalWindow";

// Inside the text areas, right of any text they hold, so that a click puts the caret at the end.
constexpr XPoint kSh1Field{72, 98};
constexpr XPoint kClockField{228, 154};
constexpr XPoint kApplyButton{290, 196};
constexpr XPoint kRevertButton{165, 80};

// The three texts calculate rewrites: the horizontal and vertical refresh and the mode line.
inline std::vector<XRectangle> sinks()
{
	return {{272, 30, 100, 12}, {272, 47, 100, 12}, {34, 177, 195, 14}};
}

}  // namespace scanwright_window
