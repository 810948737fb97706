// Message codes that the kits send and understand themselves.
#pragma once

#include <SupportDefs.h>

enum : uint32 {
	B_QUIT_REQUESTED = '_QRQ',
	B_READY_TO_RUN = '_RTR',
	B_PULSE = '_PUL',
	B_MOUSE_DOWN = '_MDN',
	B_MOUSE_UP = '_MUP',
	B_MOUSE_MOVED = '_MMV',
	B_KEY_DOWN = '_KYD',
	B_KEY_UP = '_KYU',
	B_WINDOW_ACTIVATED = '_WAC',
	B_NO_REPLY = '_NRP',
	// Asks a running single-launch application to bring its windows to the front.
	B_ACTIVATE_APPLICATION = '_ACT',
	// Kit-internal: a window that receives it raises and focuses itself.
	B_ACTIVATE_WINDOW = '_AWN',
};

// Launch flags of an application's resources.
enum : uint32 {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
};
