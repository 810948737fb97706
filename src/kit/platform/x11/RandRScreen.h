// The X screen through RandR 1.2 or later: the mode of the output the user looks at (the one that
// shows the larger part of the main window, else the primary output, else the first connected one
// that shows something), and switching it to new timings.
#pragma once

#include <Accelerant.h>
#include <Rect.h>

#include "XwaylandSignals.h"

#include <X11/extensions/Xrandr.h>

#include <optional>
#include <string>

namespace kit {

class X11Connection;
struct ScreenRead;

class RandRScreen {
public:
	explicit RandRScreen(X11Connection& connection);

	// RandR 1.2 or later and an output that shows a mode with real timings, on a server that
	// showed `signals`. Xvfb's modes have no timings and cannot be replaced; Xwayland only
	// pretends to switch.
	bool CanSetModes(const XServerSignals& signals);
	// The output's timings, the root depth as the colour space, the screen size as the virtual
	// size and the output's place on the screen as the display start.
	status_t GetMode(display_mode* mode);
	// The output's rectangle on the screen, edges inclusive.
	status_t GetFrame(BRect* frame);
	// Shows `timing` on the output, reusing a mode with those timings or creating one, and sizes
	// the screen to fit. B_BAD_VALUE, with nothing changed, when the screen would leave the
	// server's size range; any X error becomes the status and the old mode stays; B_NOT_SUPPORTED,
	// with the old mode put back, when the output shows anything but `timing` afterwards.
	// Afterwards the modes we created that nothing shows are deleted.
	status_t SetMode(const display_timing& timing);
	// From now on the screen is the output named `name` alone (empty: again the output the user
	// looks at, the one that shows the larger part of the main window, else the primary): a trial
	// stays on its output wherever the window goes, and a guard restores the output it guards.
	void UseOutput(const std::string& name) { fOutputName = name; }
	// The name of the output that GetMode and SetMode work on now.
	status_t CurrentOutput(std::string* name);
	// Why the last failing call failed, for a message.
	const std::string& LastError() const { return fLastError; }
	// Forgets the mode read last. For whoever took events off the connection that RandR's
	// change events may have been among.
	void ForgetMode() { fMode.reset(); }

private:
	struct Snapshot;
	struct Size {
		unsigned width = 0;
		unsigned height = 0;
		bool operator==(const Size&) const = default;
	};

	// The output that shows the screen to the user, or `only` when that one is given.
	status_t Read(Snapshot& state, RROutput only = None);
	// The mode GetMode gives, read once and kept until RandR reports a change or the output it
	// was read for may be another (UseOutput, or the main window moved).
	status_t CurrentMode(display_mode* mode);
	bool ChangeReported();
	RROutput MeantOutput(const ScreenRead& read);
	Size ScreenSizeFor(const Snapshot& state, const display_timing& timing) const;
	status_t CheckScreenSize(Size size);
	status_t FindOrCreateMode(const Snapshot& state, const display_timing& timing, RRMode* mode);
	status_t FreeModeName(const Snapshot& state, const display_timing& timing, std::string* name);
	status_t Switch(const Snapshot& state, RRMode mode, Size target);
	status_t SetScreenSize(Size size);
	status_t SetCrtcMode(const Snapshot& state, RRMode mode);
	status_t CheckShown(const Snapshot& before, const display_timing& timing);
	status_t RemoveMode(const Snapshot& state, RRMode mode);
	status_t DeleteUnusedModes();
	status_t Fail(status_t status, const std::string& what);

	X11Connection& fConnection;
	// RandR 1.2 or later, known once the version asked for at the start has been read.
	bool HasRandR();

	std::optional<unsigned int> fVersionRequest;
	bool fHasRandR = false;
	bool fHasCurrentResources = false;
	// Millimetres per pixel when the connection was opened: a new screen size keeps the dots per
	// inch the server reported.
	double fMillimetresPerPixelX = 0;
	double fMillimetresPerPixelY = 0;
	std::string fOutputName;
	std::string fLastError;
	int fEventBase = 0;
	// The mode read last, and what chose its output.
	std::optional<display_mode> fMode;
	std::string fModeOutputName;
	std::optional<BRect> fModeWindowFrame;
};

}  // namespace kit
