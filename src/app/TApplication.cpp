#include "app/TApplication.h"

#include "app/TWindow.h"
#include "app/WindowPosition.h"

#include <FindDirectory.h>
#include <Node.h>
#include <Path.h>

#include <cstdio>
#include <cstring>

TApplication::TApplication(const char* signature)
	: BApplication(signature)
{
	BPath path;
	// A fresh account has no ~/.config yet: it is made here, or nothing could ever be saved.
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, true, nullptr) != B_OK
		|| path.Append(kModeListFileName, false) != B_OK) {
		std::fputs("Scanwright: No settings directory...\n", stderr);
		return;
	}
	settings = strdup(path.Path());

	BNode node(settings);
	node.Lock();
	// The attribute holds the frame written at the last quit; its first 8 bytes are the corner.
	if (node.ReadAttr("position", B_RAW_TYPE, 0, &saved_position, sizeof saved_position)
		!= static_cast<ssize_t>(sizeof saved_position)) {
		saved_position = BPoint(0, 0);
		node.WriteAttr("position", B_RAW_TYPE, 0, &saved_position, sizeof saved_position);
	}
	node.Unlock();
	saved_position = usable_corner(saved_position);
}

TApplication::~TApplication() = default;

void TApplication::ReadyToRun()
{
	BRect frame = _window_size;
	frame.OffsetBy(saved_position);
	main_window = new TWindow(frame);
	main_window->Show();
}
