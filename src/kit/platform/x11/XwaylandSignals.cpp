#include "XwaylandSignals.h"

#include "X11Connection.h"
#include "X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/xf86vmode.h>
#include <X11/Xlib-xcb.h>
#include <xcb/randr.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

namespace {

constexpr std::string_view kOutputPrefix = "XWAYLAND";
constexpr char kModel[] = "XWAYLAND";
constexpr char kExtension[] = "XWAYLAND";
constexpr char kEmulationProperty[] = "RANDR Emulation";

bool is_xwayland_output_name(std::string_view name)
{
	if (!name.starts_with(kOutputPrefix) || name.size() == kOutputPrefix.size())
		return false;
	for (char c : name.substr(kOutputPrefix.size())) {
		if (!isdigit(static_cast<unsigned char>(c)))
			return false;
	}
	return true;
}

struct FreeResources {
	void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};

bool output_emulates(Display* display, RROutput output, Atom property)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long after = 0;
	unsigned char* data = nullptr;
	int result = XRRGetOutputProperty(display, output, property, 0, 1, False, False,
		AnyPropertyType, &type, &format, &count, &after, &data);
	bool set = result == Success && data != nullptr && type == XA_INTEGER && format == 32
		&& count == 1 && *reinterpret_cast<long*>(data) == 1;
	if (data != nullptr)
		XFree(data);
	return set;
}

void read_outputs(Display* display, Window root, XServerSignals* signals)
{
	int eventBase = 0;
	int errorBase = 0;
	int major = 0;
	int minor = 0;
	if (!XRRQueryExtension(display, &eventBase, &errorBase)
		|| !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2))
		return;
	std::unique_ptr<XRRScreenResources, FreeResources>
		resources(XRRGetScreenResourcesCurrent(display, root));
	if (resources == nullptr)
		return;
	// Every output is asked for before the first answer is read: one round trip for all of
	// them (the dummy driver has sixteen).
	xcb_connection_t* connection = XGetXCBConnection(display);
	std::vector<xcb_randr_get_output_info_cookie_t> cookies;
	cookies.reserve(static_cast<size_t>(resources->noutput));
	for (int i = 0; i < resources->noutput; i++) {
		cookies.push_back(xcb_randr_get_output_info(connection,
			static_cast<xcb_randr_output_t>(resources->outputs[i]),
			static_cast<xcb_timestamp_t>(resources->configTimestamp)));
	}
	for (xcb_randr_get_output_info_cookie_t cookie : cookies) {
		xcb_generic_error_t* error = nullptr;
		xcb_randr_get_output_info_reply_t* reply = xcb_randr_get_output_info_reply(connection,
			cookie, &error);
		free(error);
		if (reply == nullptr)
			continue;
		signals->outputNames
			.emplace_back(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(reply)),
				static_cast<size_t>(xcb_randr_get_output_info_name_length(reply)));
		free(reply);
	}
	// Only Xwayland has made this atom unless some client asked for it; not making it here keeps
	// the server's atoms as they were on every other server.
	Atom emulation = XInternAtom(display, kEmulationProperty, True);
	for (int i = 0; i < resources->noutput && emulation != None; i++) {
		if (output_emulates(display, resources->outputs[i], emulation))
			signals->randrEmulation = true;
	}
}

void read_vidmode_model(Display* display, XServerSignals* signals)
{
	int eventBase = 0;
	int errorBase = 0;
	if (!XF86VidModeQueryExtension(display, &eventBase, &errorBase))
		return;
	XF86VidModeMonitor monitor{};
	if (!XF86VidModeGetMonitor(display, DefaultScreen(display), &monitor))
		return;
	if (monitor.model != nullptr)
		signals->vidModeModel = monitor.model;
	XFree(monitor.vendor);
	XFree(monitor.model);
	XFree(monitor.hsync);
	XFree(monitor.vsync);
}

}  // namespace

bool is_xwayland(const XServerSignals& signals)
{
	for (const std::string& name : signals.outputNames) {
		if (is_xwayland_output_name(name))
			return true;
	}
	return signals.randrEmulation || signals.vidModeModel == kModel || signals.xwaylandExtension;
}

XServerSignals read_server_signals(X11Connection& connection)
{
	XServerSignals signals;
	Display* display = connection.Get();
	X11ErrorTrap trap(display);
	int opcode = 0;
	int eventBase = 0;
	int errorBase = 0;
	signals.xwaylandExtension = XQueryExtension(display, kExtension, &opcode, &eventBase,
		&errorBase);
	read_outputs(display, connection.Root(), &signals);
	read_vidmode_model(display, &signals);
	// A mark that could not be read is left out, as said: what was read still counts.
	trap.Sync();
	return signals;
}

}  // namespace kit
