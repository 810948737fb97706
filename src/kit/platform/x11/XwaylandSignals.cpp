#include "XwaylandSignals.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <X11/Xlib-xcb.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

template <typename Reply>
XcbReply<Reply> own(Reply* reply)
{
	return XcbReply<Reply>(reply);
}

// XFree86-VidMode's GetMonitor, which xcb has no library for: the request is the extension's
// opcode, the minor code 4, the length in words and the screen; the reply gives the lengths of the
// vendor and model strings and the numbers of sync ranges, then the ranges (a word each), then the
// vendor and the model, each padded to a word.
constexpr uint8_t kVidModeGetMonitor = 4;

xcb_extension_t vidmode_extension = {"XFree86-VidModeExtension", 0};

unsigned int request_monitor(xcb_connection_t* connection, int screen)
{
	struct {
		uint8_t major;
		uint8_t minor;
		uint16_t length;
		uint16_t screen;
		uint16_t pad;
	} request{0, kVidModeGetMonitor, 2, static_cast<uint16_t>(screen), 0};
	iovec parts[3];
	parts[2].iov_base = &request;
	parts[2].iov_len = sizeof request;
	xcb_protocol_request_t info{1, &vidmode_extension, kVidModeGetMonitor, 0};
	return xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &info);
}

std::string monitor_model(xcb_connection_t* connection, unsigned int sequence)
{
	xcb_generic_error_t* error = nullptr;
	auto* reply = static_cast<uint8_t*>(xcb_wait_for_reply(connection, sequence, &error));
	free(error);
	if (reply == nullptr)
		return {};
	XcbReply<uint8_t> owned = own(reply);
	uint32_t words = 0;
	std::memcpy(&words, reply + 4, sizeof words);
	const size_t size = 32 + static_cast<size_t>(words) * 4;
	const size_t vendorLength = reply[8];
	const size_t modelLength = reply[9];
	const size_t vendorAt = 32 + (static_cast<size_t>(reply[10]) + reply[11]) * 4;
	const size_t modelAt = vendorAt + (vendorLength + 3) / 4 * 4;
	if (modelAt + modelLength > size)
		return {};
	return std::string(reinterpret_cast<const char*>(reply + modelAt), modelLength);
}

bool is_emulation_flag(const xcb_randr_get_output_property_reply_t& reply)
{
	if (reply.type != XCB_ATOM_INTEGER || reply.format != 32 || reply.num_items != 1)
		return false;
	int32_t value = 0;
	std::memcpy(&value, xcb_randr_get_output_property_data(&reply), sizeof value);
	return value == 1;
}

// The outputs' names and emulation flags, three requests deep: the outputs, then each output's
// name and property, every request of a step sent before the first reply is read.
void read_outputs(xcb_connection_t* connection, xcb_window_t root,
	xcb_intern_atom_cookie_t emulationCookie, XServerSignals* signals)
{
	auto emulation = own(xcb_intern_atom_reply(connection, emulationCookie, nullptr));
	// GetScreenResourcesCurrent needs RandR 1.3; the version is asked first, as RandR wants.
	xcb_randr_query_version_cookie_t versionCookie = xcb_randr_query_version(connection, 1, 3);
	xcb_randr_get_screen_resources_current_cookie_t resourcesCookie
		= xcb_randr_get_screen_resources_current(connection, root);
	auto version = own(xcb_randr_query_version_reply(connection, versionCookie, nullptr));
	auto resources = own(xcb_randr_get_screen_resources_current_reply(connection,
		resourcesCookie, nullptr));
	if (version == nullptr || resources == nullptr
		|| (version->major_version == 1 && version->minor_version < 3))
		return;

	const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(
		resources.get());
	const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
	// Only Xwayland has made the emulation atom unless some client asked for it: it was looked
	// up, not made, so the server's atoms stay as they were on every other server.
	const xcb_atom_t property = emulation != nullptr ? emulation->atom : xcb_atom_t{XCB_ATOM_NONE};
	std::vector<xcb_randr_get_output_info_cookie_t> infoCookies;
	std::vector<xcb_randr_get_output_property_cookie_t> propertyCookies;
	for (int i = 0; i < count; i++) {
		infoCookies.push_back(xcb_randr_get_output_info(connection, outputs[i],
			resources->config_timestamp));
		if (property != XCB_ATOM_NONE) {
			propertyCookies.push_back(xcb_randr_get_output_property(connection, outputs[i],
				property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1, false, false));
		}
	}
	for (xcb_randr_get_output_info_cookie_t cookie : infoCookies) {
		xcb_generic_error_t* error = nullptr;
		auto info = own(xcb_randr_get_output_info_reply(connection, cookie, &error));
		free(error);
		if (info == nullptr)
			continue;
		signals->outputNames.emplace_back(
			reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
			static_cast<size_t>(xcb_randr_get_output_info_name_length(info.get())));
	}
	for (xcb_randr_get_output_property_cookie_t cookie : propertyCookies) {
		xcb_generic_error_t* error = nullptr;
		auto value = own(xcb_randr_get_output_property_reply(connection, cookie, &error));
		free(error);
		if (value != nullptr && is_emulation_flag(*value))
			signals->randrEmulation = true;
	}
}

bool present(xcb_connection_t* connection, xcb_query_extension_cookie_t cookie)
{
	auto reply = own(xcb_query_extension_reply(connection, cookie, nullptr));
	return reply != nullptr && reply->present;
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
	xcb_connection_t* xcb = XGetXCBConnection(display);
	// Every mark is asked for in as few round trips as their dependencies allow (three): what
	// extensions there are, then what they say. A request that fails leaves its mark out; what
	// was read still counts.
	xcb_query_extension_cookie_t xwayland = xcb_query_extension(xcb, sizeof kExtension - 1,
		kExtension);
	xcb_prefetch_extension_data(xcb, &vidmode_extension);
	xcb_prefetch_extension_data(xcb, &xcb_randr_id);
	xcb_intern_atom_cookie_t emulation = xcb_intern_atom(xcb, true, sizeof kEmulationProperty - 1,
		kEmulationProperty);
	signals.xwaylandExtension = present(xcb, xwayland);
	const xcb_query_extension_reply_t* vidmode = xcb_get_extension_data(xcb, &vidmode_extension);
	const bool hasVidMode = vidmode != nullptr && vidmode->present;
	const xcb_query_extension_reply_t* randr = xcb_get_extension_data(xcb, &xcb_randr_id);

	const unsigned int monitor = hasVidMode ? request_monitor(xcb, DefaultScreen(display)) : 0;
	if (randr != nullptr && randr->present)
		read_outputs(xcb, static_cast<xcb_window_t>(connection.Root()), emulation, &signals);
	else
		xcb_discard_reply(xcb, emulation.sequence);
	if (hasVidMode)
		signals.vidModeModel = monitor_model(xcb, monitor);
	return signals;
}

}  // namespace kit
