#include "RandRScreen.h"

#include "RandRModes.h"
#include "RandRReads.h"
#include "OutputChoice.h"
#include "X11Connection.h"
#include "X11ErrorTrap.h"
#include "X11EventTypes.h"
#include "XwaylandSignals.h"

#include "WindowPlaces.h"

#include <X11/Xlib-xcb.h>
#include <xcb/randr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace kit {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kFallbackDotsPerInch = 96;
// Distinct names tried for a new mode whose first name is taken by a mode on screen.
constexpr int kNameAttempts = 64;

struct FreeOutputInfo {
	void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
struct FreeCrtcInfo {
	void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};

using OutputInfo = std::unique_ptr<XRROutputInfo, FreeOutputInfo>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, FreeCrtcInfo>;

// Everything else waits while the screen is changed, so that the state read first is still the
// state the changes apply to, and no other client sees the steps in between.
class ServerGrab {
public:
	explicit ServerGrab(Display* display)
		: fDisplay(display)
	{
		XGrabServer(fDisplay);
	}
	~ServerGrab()
	{
		XUngrabServer(fDisplay);
		XSync(fDisplay, False);
	}

	ServerGrab(const ServerGrab&) = delete;
	ServerGrab& operator=(const ServerGrab&) = delete;

private:
	Display* fDisplay;
};

bool is_sideways(Rotation rotation)
{
	return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

template <typename Id>
int index_of(const Id* ids, int count, Id id)
{
	for (int i = 0; i < count; i++) {
		if (ids[i] == id)
			return i;
	}
	return -1;
}

const XRRModeInfo* find_mode(const XRRScreenResources& resources, RRMode id)
{
	for (int i = 0; i < resources.nmode; i++) {
		if (resources.modes[i].id == id)
			return &resources.modes[i];
	}
	return nullptr;
}

// What a walk over the CRTCs needs of each.
struct CrtcPlace {
	int x = 0;
	int y = 0;
	unsigned width = 0;
	unsigned height = 0;
	RRMode mode = None;
};

}  // namespace

struct RandRScreen::Snapshot {
	ScreenResources resources;
	RROutput output = None;
	OutputReply outputInfo;
	CrtcReply crtcInfo;
	// Every other CRTC that could be read, as it was at the same moment, and whether that is
	// all of them.
	std::vector<CrtcPlace> otherCrtcs;
	bool allCrtcsRead = false;
	const XRRModeInfo* mode = nullptr;
	Size screen;
};

RandRScreen::RandRScreen(X11Connection& connection)
	: fConnection(connection)
{
	Display* display = fConnection.Get();
	xcb_connection_t* xcb = XGetXCBConnection(display);
	// The version is asked for now and its answer read at the first use, by when the requests
	// that follow have had their answers too: it costs no round trip of its own.
	const xcb_query_extension_reply_t* randr = xcb_get_extension_data(xcb, &xcb_randr_id);
	if (randr != nullptr && randr->present) {
		fVersionRequest = xcb_randr_query_version(xcb, 1, 3).sequence;
		fEventBase = randr->first_event;
	}

	int screen = DefaultScreen(display);
	double pixelsX = DisplayWidth(display, screen);
	double pixelsY = DisplayHeight(display, screen);
	double mmX = DisplayWidthMM(display, screen);
	double mmY = DisplayHeightMM(display, screen);
	fMillimetresPerPixelX = mmX > 0 && pixelsX > 0 ? mmX / pixelsX
												   : kMillimetresPerInch / kFallbackDotsPerInch;
	fMillimetresPerPixelY = mmY > 0 && pixelsY > 0 ? mmY / pixelsY
												   : kMillimetresPerInch / kFallbackDotsPerInch;
}

bool RandRScreen::HasRandR()
{
	if (!fVersionRequest)
		return fHasRandR;
	xcb_connection_t* xcb = XGetXCBConnection(fConnection.Get());
	XcbReply<xcb_randr_query_version_reply_t> version(
		xcb_randr_query_version_reply(xcb, {*fVersionRequest}, nullptr));
	fVersionRequest.reset();
	if (version == nullptr)
		return false;
	const uint32_t major = version->major_version;
	const uint32_t minor = version->minor_version;
	fHasRandR = major > 1 || (major == 1 && minor >= 2);
	fHasCurrentResources = major > 1 || (major == 1 && minor >= 3);
	// A change of the screen by anyone tells us, so that the mode read last can be kept until
	// then (ChangeReported): a change before this point is in the first read anyway.
	if (fHasRandR) {
		Display* display = fConnection.Get();
		keep_events_of_type(display, fEventBase + RRScreenChangeNotify);
		keep_events_of_type(display, fEventBase + RRNotify);
		xcb_randr_select_input(xcb, static_cast<xcb_window_t>(fConnection.Root()),
			XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE
				| XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
	}
	return fHasRandR;
}

bool RandRScreen::CanSetModes(const XServerSignals& signals)
{
	if (!HasRandR() || is_xwayland(signals))
		return false;
	display_mode mode;
	if (CurrentMode(&mode) != B_OK)
		return false;
	return mode.timing.pixel_clock > 0 && mode.timing.h_total > 0 && mode.timing.v_total > 0;
}

status_t RandRScreen::GetMode(display_mode* mode)
{
	if (mode == nullptr)
		return B_BAD_VALUE;
	return CurrentMode(mode);
}

status_t RandRScreen::CurrentMode(display_mode* mode)
{
	const std::optional<BRect> windowFrame = main_window_frame();
	if (ChangeReported() || fModeOutputName != fOutputName || fModeWindowFrame != windowFrame)
		fMode.reset();
	if (fMode) {
		*mode = *fMode;
		return B_OK;
	}
	Snapshot state;
	status_t status = Read(state);
	if (status != B_OK)
		return status;

	Display* display = fConnection.Get();
	display_mode result;
	result.timing = timing_of(*state.mode);
	result.space = space_of_depth(DefaultDepth(display, DefaultScreen(display)));
	result.virtual_width = static_cast<uint16>(std::min(state.screen.width, 65535u));
	result.virtual_height = static_cast<uint16>(std::min(state.screen.height, 65535u));
	result.h_display_start = static_cast<uint16>(std::clamp(state.crtcInfo->x, 0, 65535));
	result.v_display_start = static_cast<uint16>(std::clamp(state.crtcInfo->y, 0, 65535));
	fMode = result;
	fModeOutputName = fOutputName;
	fModeWindowFrame = windowFrame;
	*mode = result;
	return B_OK;
}

// One round trip: every change the server made before it answers has its event queued ahead of
// the answer, so a mode kept past this check is the mode on screen now. Nothing else reads this
// connection's RandR events; they are taken off here.
bool RandRScreen::ChangeReported()
{
	if (!HasRandR())
		return true;
	Display* display = fConnection.Get();
	// With no mode kept there is nothing to vouch for: the events queued so far are only
	// taken off, and the mode is read afresh.
	if (fMode)
		XSync(display, False);
	bool changed = false;
	XEvent event;
	while (XCheckTypedEvent(display, fEventBase + RRScreenChangeNotify, &event)
		|| XCheckTypedEvent(display, fEventBase + RRNotify, &event))
		changed = true;
	return changed;
}

status_t RandRScreen::GetFrame(BRect* frame)
{
	display_mode mode;
	status_t status = GetMode(&mode);
	if (status != B_OK)
		return status;
	const float left = mode.h_display_start;
	const float top = mode.v_display_start;
	*frame = BRect(left, top, left + mode.timing.h_display - 1.0f,
		top + mode.timing.v_display - 1.0f);
	return B_OK;
}

status_t RandRScreen::SetMode(const display_timing& timing)
{
	if (!HasRandR())
		return Fail(B_ERROR, "no X server with RandR 1.2 or later");
	fLastError.clear();
	fMode.reset();
	ServerGrab grab(fConnection.Get());

	Snapshot state;
	status_t status = Read(state);
	if (status != B_OK)
		return status;
	Size target = ScreenSizeFor(state, timing);
	status = CheckScreenSize(target);
	if (status != B_OK)
		return status;

	if (!same_timing(*state.mode, timing) || !(target == state.screen)) {
		RRMode mode = None;
		status = FindOrCreateMode(state, timing, &mode);
		// Adding a mode changes the configuration the CRTC request must name.
		if (status == B_OK)
			status = Read(state);
		if (status == B_OK)
			status = Switch(state, mode, target);
		if (status == B_OK)
			status = CheckShown(state, timing);
	}
	status_t tidied = DeleteUnusedModes();
	return status != B_OK ? status : tidied;
}

status_t RandRScreen::Read(Snapshot& state, RROutput only)
{
	if (!HasRandR())
		return Fail(B_ERROR, "no X server with RandR 1.2 or later");
	state = Snapshot();
	ScreenRead read;
	std::string error;
	if (!read_screen(XGetXCBConnection(fConnection.Get()),
			static_cast<xcb_window_t>(fConnection.Root()), fHasCurrentResources, &read, &error))
		return Fail(B_ERROR, error);

	const XRRScreenResources& resources = *read.resources;
	std::vector<RROutput> candidates;
	if (only != None) {
		candidates.push_back(only);
	} else if (!fOutputName.empty()) {
		RROutput named = MeantOutput(read);
		if (named == None)
			return Fail(B_ENTRY_NOT_FOUND, "the output " + fOutputName + " shows nothing");
		candidates.push_back(named);
	} else {
		RROutput meant = main_window_frame() ? MeantOutput(read) : None;
		if (meant != None)
			candidates.push_back(meant);
		if (read.primary != None)
			candidates.push_back(read.primary);
		candidates.insert(candidates.end(), resources.outputs,
			resources.outputs + resources.noutput);
	}
	for (RROutput output : candidates) {
		const int outputIndex = index_of(resources.outputs, resources.noutput, output);
		if (outputIndex < 0)
			continue;
		OutputReply& info = read.outputs[static_cast<size_t>(outputIndex)];
		if (info == nullptr || info->connection != RR_Connected || info->crtc == None)
			continue;
		const int crtcIndex = index_of(resources.crtcs, resources.ncrtc, info->crtc);
		if (crtcIndex < 0)
			continue;
		CrtcReply& crtc = read.crtcs[static_cast<size_t>(crtcIndex)];
		if (crtc == nullptr || crtc->mode == None)
			continue;
		const XRRModeInfo* mode = find_mode(resources, crtc->mode);
		if (mode == nullptr)
			continue;
		state.output = output;
		state.outputInfo = std::move(info);
		state.crtcInfo = std::move(crtc);
		state.mode = mode;
		break;
	}
	// The chosen CRTC's reply has moved into the snapshot: the others are left.
	size_t unread = 0;
	for (const CrtcReply& crtc : read.crtcs) {
		if (crtc != nullptr)
			state.otherCrtcs.push_back({crtc->x, crtc->y, crtc->width, crtc->height, crtc->mode});
		else
			unread++;
	}
	state.allCrtcsRead = unread == (state.crtcInfo != nullptr ? 1 : 0);
	state.screen = {read.width, read.height};
	state.resources = std::move(read.resources);
	if (state.mode == nullptr)
		return Fail(B_ERROR, "no connected output shows a mode");
	return B_OK;
}

// The output named by UseOutput, else the one that shows the larger part of the main window
// (choose_output); None when no connected output qualifies.
RROutput RandRScreen::MeantOutput(const ScreenRead& read)
{
	const XRRScreenResources& resources = *read.resources;
	std::vector<OutputPlace> places;
	std::vector<RROutput> ids;
	for (int i = 0; i < resources.noutput; i++) {
		const XRROutputInfo* info = read.outputs[static_cast<size_t>(i)].get();
		if (info == nullptr || info->connection != RR_Connected)
			continue;
		const int crtcIndex = index_of(resources.crtcs, resources.ncrtc, info->crtc);
		const XRRCrtcInfo* place = crtcIndex >= 0 ? read.crtcs[static_cast<size_t>(crtcIndex)].get()
												  : nullptr;
		if (place == nullptr || place->mode == None)
			continue;
		const std::string name(info->name, static_cast<size_t>(info->nameLen));
		if (!fOutputName.empty()) {
			if (name == fOutputName)
				return resources.outputs[i];
			continue;
		}
		places.push_back({name, resources.outputs[i] == read.primary, place->x, place->y,
			place->width, place->height});
		ids.push_back(resources.outputs[i]);
	}
	if (!fOutputName.empty())
		return None;
	std::optional<size_t> chosen = choose_output(places, main_window_frame());
	return chosen ? ids[*chosen] : None;
}

status_t RandRScreen::CurrentOutput(std::string* name)
{
	Snapshot state;
	status_t status = Read(state);
	if (status != B_OK)
		return status;
	*name = std::string(state.outputInfo->name, static_cast<size_t>(state.outputInfo->nameLen));
	return B_OK;
}

// The screen that holds every CRTC once ours shows `timing`: RandR wants the screen to contain
// each CRTC, and a screen larger than that only shows black at its edges.
RandRScreen::Size RandRScreen::ScreenSizeFor(const Snapshot& state,
	const display_timing& timing) const
{
	auto extent = [](int position, unsigned int length) {
		return static_cast<unsigned>(std::max(0, position)) + length;
	};
	unsigned width = timing.h_display;
	unsigned height = timing.v_display;
	if (is_sideways(state.crtcInfo->rotation))
		std::swap(width, height);
	Size size{extent(state.crtcInfo->x, width), extent(state.crtcInfo->y, height)};

	// The other CRTCs as the snapshot read them (one that could not be read is not there).
	for (const CrtcPlace& crtc : state.otherCrtcs) {
		if (crtc.mode == None)
			continue;
		size.width = std::max(size.width, extent(crtc.x, crtc.width));
		size.height = std::max(size.height, extent(crtc.y, crtc.height));
	}
	return size;
}

status_t RandRScreen::CheckScreenSize(Size size)
{
	int minWidth = 0;
	int minHeight = 0;
	int maxWidth = 0;
	int maxHeight = 0;
	Display* display = fConnection.Get();
	X11ErrorTrap trap(display);
	Status got = XRRGetScreenSizeRange(display, fConnection.Root(), &minWidth, &minHeight,
		&maxWidth, &maxHeight);
	if (trap.Sync() != B_OK || !got)
		return Fail(B_ERROR, "cannot read the screen's size range: " + trap.Describe());
	if (size.width < static_cast<unsigned>(minWidth)
		|| size.height < static_cast<unsigned>(minHeight)
		|| size.width > static_cast<unsigned>(maxWidth)
		|| size.height > static_cast<unsigned>(maxHeight)) {
		return Fail(B_BAD_VALUE,
			"a screen of " + std::to_string(size.width) + "x" + std::to_string(size.height)
				+ " is outside the server's range of " + std::to_string(minWidth) + "x"
				+ std::to_string(minHeight) + " to " + std::to_string(maxWidth) + "x"
				+ std::to_string(maxHeight));
	}
	return B_OK;
}

status_t RandRScreen::FindOrCreateMode(const Snapshot& state, const display_timing& timing,
	RRMode* mode)
{
	Display* display = fConnection.Get();
	const XRRScreenResources& resources = *state.resources;
	const XRROutputInfo& output = *state.outputInfo;

	for (int i = 0; i < output.nmode; i++) {
		const XRRModeInfo* info = find_mode(resources, output.modes[i]);
		if (info != nullptr && same_timing(*info, timing)) {
			*mode = info->id;
			return B_OK;
		}
	}

	X11ErrorTrap trap(display);
	for (int i = 0; i < resources.nmode; i++) {
		if (!same_timing(resources.modes[i], timing))
			continue;
		XRRAddOutputMode(display, state.output, resources.modes[i].id);
		status_t status = trap.Sync();
		if (status != B_OK)
			return Fail(status,
				"the X server refused to add the mode to the output (" + trap.Name() + ")");
		*mode = resources.modes[i].id;
		return B_OK;
	}

	std::string name;
	status_t status = FreeModeName(state, timing, &name);
	if (status != B_OK)
		return status;
	XRRModeInfo info = mode_info_of(timing, name);
	RRMode created = XRRCreateMode(display, fConnection.Root(), &info);
	status = trap.Sync();
	if (status != B_OK || created == None)
		return Fail(status != B_OK ? status : B_ERROR,
			"the X server refused to create the mode (" + trap.Name() + ")");
	XRRAddOutputMode(display, state.output, created);
	status = trap.Sync();
	if (status != B_OK) {
		std::string why = trap.Name();
		XRRDestroyMode(display, created);
		return Fail(status, "the X server refused to add the mode to the output (" + why + ")");
	}
	*mode = created;
	return B_OK;
}

// A name for a new mode that no mode on the server has. A mode of ours left by an earlier run
// under the name is deleted when nothing shows it; one on screen keeps its name and ours gets a
// number.
status_t RandRScreen::FreeModeName(const Snapshot& state, const display_timing& timing,
	std::string* name)
{
	const XRRScreenResources& resources = *state.resources;
	std::string base = created_mode_name(timing);
	for (int attempt = 1; attempt <= kNameAttempts; attempt++) {
		std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
		const XRRModeInfo* taken = nullptr;
		for (int i = 0; i < resources.nmode && taken == nullptr; i++) {
			const XRRModeInfo& mode = resources.modes[i];
			if (mode.nameLength == candidate.size()
				&& memcmp(mode.name, candidate.data(), candidate.size()) == 0)
				taken = &mode;
		}
		if (taken == nullptr) {
			*name = candidate;
			return B_OK;
		}
		bool shown = false;
		for (int i = 0; i < resources.ncrtc && !shown; i++) {
			X11ErrorTrap trap(fConnection.Get());
			CrtcInfo crtc(XRRGetCrtcInfo(fConnection.Get(), state.resources.get(),
				resources.crtcs[i]));
			shown = trap.Sync() == B_OK && crtc != nullptr && crtc->mode == taken->id;
		}
		if (!shown && RemoveMode(state, taken->id) == B_OK) {
			*name = candidate;
			return B_OK;
		}
	}
	return Fail(B_NAME_IN_USE, "every name for the new mode is taken");
}

// A server may answer a switch as if it had made it and show something else: Xwayland keeps
// only the size of a mode, and a driver may round a clock to one it can make. Whatever the
// output shows after the switch is read back, and unless it is the mode asked for, at the size
// asked for, the switch is undone and fails: no mode is reported as taken that is not on screen.
status_t RandRScreen::CheckShown(const Snapshot& before, const display_timing& timing)
{
	Snapshot after;
	status_t status = Read(after, before.output);
	if (status != B_OK)
		return status;
	unsigned width = timing.h_display;
	unsigned height = timing.v_display;
	if (is_sideways(after.crtcInfo->rotation))
		std::swap(width, height);
	if (same_timing(*after.mode, timing) && after.crtcInfo->width == width
		&& after.crtcInfo->height == height)
		return B_OK;

	std::string why = "the X server did not take the mode: the output shows "
		+ std::to_string(after.mode->width) + "x" + std::to_string(after.mode->height) + " at "
		+ std::to_string(khz_of(after.mode->dotClock)) + " kHz instead";
	Switch(after, before.mode->id, before.screen);
	return Fail(B_NOT_SUPPORTED, why);
}

// Grows the screen first when the CRTC needs more room, and shrinks it last once the CRTC no
// longer covers the part to go: the server refuses a CRTC that leaves the screen. A failed step
// undoes the steps before it.
status_t RandRScreen::Switch(const Snapshot& state, RRMode mode, Size target)
{
	Size grown{
		std::max(target.width, state.screen.width), std::max(target.height, state.screen.height)};
	status_t status = B_OK;
	if (!(grown == state.screen)) {
		status = SetScreenSize(grown);
		if (status != B_OK)
			return status;
	}
	status = SetCrtcMode(state, mode);
	if (status == B_OK && !(target == grown)) {
		status = SetScreenSize(target);
		if (status != B_OK) {
			std::string why = fLastError;
			SetCrtcMode(state, state.mode->id);
			fLastError = why;
		}
	}
	if (status != B_OK && !(grown == state.screen)) {
		std::string why = fLastError;
		SetScreenSize(state.screen);
		fLastError = why;
	}
	return status;
}

status_t RandRScreen::SetScreenSize(Size size)
{
	Display* display = fConnection.Get();
	int mmWidth = static_cast<int>(std::lround(size.width * fMillimetresPerPixelX));
	int mmHeight = static_cast<int>(std::lround(size.height * fMillimetresPerPixelY));
	X11ErrorTrap trap(display);
	XRRSetScreenSize(display, fConnection.Root(), static_cast<int>(size.width),
		static_cast<int>(size.height), mmWidth, mmHeight);
	status_t status = trap.Sync();
	if (status == B_OK)
		return B_OK;
	// A size within the server's range that the driver cannot make is one its video memory
	// does not hold.
	const std::string size_text = std::to_string(size.width) + "x" + std::to_string(size.height);
	if (trap.ErrorCode() == BadMatch)
		return Fail(status, "no free video memory for " + size_text + " (BadMatch)");
	return Fail(status, "the X server refused a screen of " + size_text + " (" + trap.Name() + ")");
}

status_t RandRScreen::SetCrtcMode(const Snapshot& state, RRMode mode)
{
	Display* display = fConnection.Get();
	const XRRCrtcInfo& crtc = *state.crtcInfo;
	X11ErrorTrap trap(display);
	Status result = XRRSetCrtcConfig(display, state.resources.get(), state.outputInfo->crtc,
		CurrentTime, crtc.x, crtc.y, mode, crtc.rotation, crtc.outputs, crtc.noutput);
	status_t status = trap.Sync();
	if (status != B_OK)
		return Fail(status, "the X server refused it (" + trap.Name() + ")");
	if (result != RRSetConfigSuccess)
		return Fail(B_ERROR, "the X server refused to switch the output");
	return B_OK;
}

status_t RandRScreen::RemoveMode(const Snapshot& state, RRMode mode)
{
	Display* display = fConnection.Get();
	const XRRScreenResources& resources = *state.resources;
	X11ErrorTrap trap(display);
	for (int i = 0; i < resources.noutput; i++) {
		OutputInfo output(XRRGetOutputInfo(display, state.resources.get(), resources.outputs[i]));
		if (output == nullptr)
			continue;
		if (std::find(output->modes, output->modes + output->nmode, mode)
			!= output->modes + output->nmode)
			XRRDeleteOutputMode(display, resources.outputs[i], mode);
	}
	XRRDestroyMode(display, mode);
	status_t status = trap.Sync();
	if (status != B_OK)
		return Fail(status, "cannot delete an unused mode: " + trap.Describe());
	return B_OK;
}

status_t RandRScreen::DeleteUnusedModes()
{
	Snapshot state;
	status_t status = Read(state);
	if (status != B_OK)
		return status;
	const XRRScreenResources& resources = *state.resources;

	// A mode on a CRTC that could not be read may be on screen: none is deleted then.
	if (!state.allCrtcsRead)
		return Fail(B_ERROR, "cannot read the screen's CRTCs");
	std::set<RRMode> shown{state.crtcInfo->mode};
	for (const CrtcPlace& crtc : state.otherCrtcs) {
		if (crtc.mode != None)
			shown.insert(crtc.mode);
	}
	status = B_OK;
	for (int i = 0; i < resources.nmode; i++) {
		const XRRModeInfo& mode = resources.modes[i];
		if (is_created_mode_name(mode.name, mode.nameLength) && shown.count(mode.id) == 0) {
			status_t removed = RemoveMode(state, mode.id);
			if (status == B_OK)
				status = removed;
		}
	}
	return status;
}

status_t RandRScreen::Fail(status_t status, const std::string& what)
{
	fLastError = what;
	return status;
}

}  // namespace kit
