// Kit-internal: what BScreen and the workspace functions stand on. Two drivers: "virtual" (a
// screen of our own, the default where no X server can set modes) and "randr" (the real X screen).
#pragma once

#include <Accelerant.h>
#include <SupportDefs.h>

#include <memory>

namespace kit {

class ScreenDriver {
public:
	virtual ~ScreenDriver() = default;

	virtual const char* Name() const = 0;
	// The active workspace's mode.
	virtual status_t GetMode(display_mode* mode) = 0;
	// Switches the active workspace; `makeDefault` also makes the mode the boot-time mode.
	virtual status_t SetMode(const display_mode& mode, bool makeDefault) = 0;
	virtual int32 CountWorkspaces() = 0;
	virtual int32 CurrentWorkspace() = 0;
	// Returns once the workspace is active.
	virtual status_t ActivateWorkspace(int32 workspace) = 0;
	// The number of open BScreen handles dropped to zero: a trial of a new mode (from a SetMode
	// until every handle is closed again) is over. A driver that guards trials releases its guard.
	// Called with the handle count locked, so that no new trial starts meanwhile: it must not
	// open a BScreen itself.
	virtual void HandlesClosed() {}
};

// B_OK for a mode some monitor could show; B_BAD_VALUE for a zero clock or total, a sync start
// before the end of the visible part, a sync end before its start, or a total before the sync
// end. Every driver refuses what this refuses.
status_t validate_mode(const display_mode& mode);

// The driver of this process, chosen at the first call: SCANWRIGHT_SCREEN=virtual|randr, else
// randr where the X server on $DISPLAY can set modes, else virtual.
ScreenDriver& screen_driver();

}  // namespace kit
