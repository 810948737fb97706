/*
 * Collects a report on the connected outputs through libXrandr, one request after another. The
 * screen's resources come first, because outputs and CRTCs name their modes by ids that are looked
 * up there. X errors are gathered over the whole walk and checked once at its end, where a failure
 * empties the list again.
 */
#include "RandROutputs.h"

#include "RandRModes.h"
#include "X11Connection.h"
#include "X11ErrorTrap.h"

#include <X11/extensions/Xrandr.h>

#include <memory>
#include <set>

namespace kit {

namespace {

struct FreeResources {
	void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct FreeOutputInfo {
	void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
struct FreeCrtcInfo {
	void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};

// The result points into `resources` and is valid only as long as they are; null for an id they do
// not list.
const XRRModeInfo* find_mode(const XRRScreenResources& resources, RRMode id)
{
	for (int i = 0; i < resources.nmode; i++) {
		if (resources.modes[i].id == id)
			return &resources.modes[i];
	}
	return nullptr;
}

}  // namespace

status_t read_output_reports(X11Connection& connection, std::vector<OutputReport>* outputs,
	std::string* error)
{
	outputs->clear();
	Display* display = connection.Get();
	int eventBase = 0;
	int errorBase = 0;
	int major = 0;
	int minor = 0;
	if (!XRRQueryExtension(display, &eventBase, &errorBase)
		|| !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2)) {
		*error = "the X server has no RandR 1.2 or later";
		return B_ERROR;
	}

	X11ErrorTrap trap(display);
	// Asks for the state the server already holds, without making it probe the monitors.
	std::unique_ptr<XRRScreenResources, FreeResources>
		resources(XRRGetScreenResourcesCurrent(display, connection.Root()));
	if (resources == nullptr) {
		*error = "cannot read the screen's outputs";
		return B_ERROR;
	}
	RROutput primary = XRRGetOutputPrimary(display, connection.Root());
	for (int i = 0; i < resources->noutput; i++) {
		std::unique_ptr<XRROutputInfo, FreeOutputInfo> info(XRRGetOutputInfo(display,
			resources.get(), resources->outputs[i]));
		if (info == nullptr || info->connection != RR_Connected)
			continue;
		OutputReport output;
		output.name.assign(info->name, static_cast<size_t>(info->nameLen));
		output.primary = resources->outputs[i] == primary;
		// Stays None when no CRTC shows a mode here, and then no offered mode is marked as
		// current.
		RRMode shown = None;
		if (info->crtc != None) {
			std::unique_ptr<XRRCrtcInfo, FreeCrtcInfo> crtc(XRRGetCrtcInfo(display, resources.get(),
				info->crtc));
			const XRRModeInfo* mode = crtc != nullptr ? find_mode(*resources, crtc->mode) : nullptr;
			if (mode != nullptr) {
				output.on = true;
				output.x = crtc->x;
				output.y = crtc->y;
				output.current = timing_of(*mode);
				shown = mode->id;
			}
		}
		// A mode added by hand that the output offers anyway is listed twice: once is enough.
		std::set<RRMode> listed;
		for (int m = 0; m < info->nmode; m++) {
			const XRRModeInfo* mode = find_mode(*resources, info->modes[m]);
			if (mode == nullptr || !listed.insert(mode->id).second)
				continue;
			// The preferred modes come first in the output's list, so `m` must be the place in
			// that list, skipped entries included: with npreferred 1, only entry 0 qualifies.
			output.modes.push_back({std::string(mode->name, mode->nameLength), timing_of(*mode),
				mode->id == shown, m < info->npreferred});
		}
		outputs->push_back(std::move(output));
	}
	// An X error can arrive after the call that caused it, so the reports count only once this has
	// passed.
	if (trap.Sync() != B_OK) {
		*error = "cannot read the screen: " + trap.Describe();
		outputs->clear();
		return B_ERROR;
	}
	return B_OK;
}

}  // namespace kit
