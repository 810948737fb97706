// Kit-internal: what BScreen and the workspace functions stand on. Two drivers: "virtual" (a
// screen of our own, the default where no X server can set modes) and "randr" (the real X screen).
#pragma once

#include <Accelerant.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <memory>
#include <string>

namespace kit {

class ScreenDriver {
public:
	virtual ~ScreenDriver() = default;

	virtual const char* Name() const = 0;
	// The active workspace's mode.
	virtual status_t GetMode(display_mode* mode) = 0;
	// Switches the active workspace; `makeDefault` also makes the mode the boot-time mode. A
	// refused mode changes nothing and puts why in `reason`, in plain words for the person who
	// asked for it ("the pixel clock is 0", "the X server refused it (BadMatch)"); the caller
	// reports it, the driver does not. `reason` is left alone on success.
	virtual status_t SetMode(const display_mode& mode, bool makeDefault, std::string* reason) = 0;
	// Where the active workspace's mode is shown, edges inclusive. By default the mode's size
	// from (0, 0); a driver of a screen with several outputs gives the rectangle of the output it
	// works on.
	virtual status_t GetFrame(BRect* frame);
	virtual int32 CountWorkspaces() = 0;
	virtual int32 CurrentWorkspace() = 0;
	// Returns once the workspace is active.
	virtual status_t ActivateWorkspace(int32 workspace) = 0;
	// A trial (BScreenTrial) runs from BeginTrial to EndTrial, one at a time in a process. A
	// driver that guards trials watches the screen in between, so that the mode from before
	// comes back should the process die during it. Outside a trial a mode is set for good.
	virtual status_t BeginTrial(std::string* /*reason*/) { return B_OK; }
	virtual void EndTrial() {}
	// Makes `mode` the boot-time mode of `workspace` if that workspace shows it now; B_OK and
	// nothing changed when it does not.
	virtual status_t KeepBootMode(int32 /*workspace*/, const display_mode& /*mode*/,
		std::string* reason)
	{
		*reason = "this screen keeps no boot-time mode";
		return B_NOT_SUPPORTED;
	}
	// Whether every workspace shows the same mode (one X screen for all desktops): a trial then
	// holds one mode from before, whichever workspace it reached first.
	virtual bool OneModeForAllWorkspaces() const { return false; }
};

// B_OK for a mode some monitor could show; B_BAD_VALUE for a zero clock or total, a sync start
// before the end of the visible part, a sync end before its start, or a total before the sync
// end, with why in `reason` when it is given. Every driver refuses what this refuses.
status_t validate_mode(const display_mode& mode, std::string* reason = nullptr);

// The driver of this process, chosen at the first call: SCANWRIGHT_SCREEN=virtual|randr, else
// randr where the X server on $DISPLAY can set modes, else virtual.
ScreenDriver& screen_driver();

}  // namespace kit
