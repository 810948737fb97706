/*
 * Reads the state of a screen over xcb and repacks the replies as libXrandr structures. The first
 * step fetches the resources, the primary output and the size; the ids found there drive the
 * second, which sends the requests for all outputs and CRTCs before it waits for an answer. Each
 * structure is laid out with Block, allocated once and filled by copying, so it holds no pointer
 * into an xcb reply and outlives it.
 */
#include "RandRReads.h"

#include <xcb/randr.h>

#include <cstring>

namespace kit {

namespace {

// One zeroed block for a structure and the arrays behind it, each at its offset.
class Block {
public:
	// The structure itself lies at offset 0. Every Reserve must come before Allocate, which takes
	// the size reached by then.
	explicit Block(size_t head)
		: fSize(head)
	{
	}
	// Reserves `count` elements of `T` and returns their offset.
	template <typename T>
	size_t Reserve(size_t count)
	{
		// Rounds the size up to the alignment of `T`: 61 bytes and an alignment of 8 give (61 + 7)
		// / 8 * 8 = 64.
		fSize = (fSize + alignof(T) - 1) / alignof(T) * alignof(T);
		const size_t at = fSize;
		fSize += count * sizeof(T);
		return at;
	}
	// The zeroed memory supplies the zero that ends each name, so the copying code writes none.
	// Null when there is no memory, which the make functions hand on as a null result.
	void* Allocate() const { return std::calloc(1, fSize); }

private:
	size_t fSize;
};

// `offset` must come from a Reserve of the same `T`, or the alignment does not hold.
template <typename T>
T* at(void* block, size_t offset)
{
	return reinterpret_cast<T*>(static_cast<char*>(block) + offset);
}

// Copies id by id because the widths differ: xcb's ids have 32 bits, Xlib's are unsigned long, 64
// bits on common 64-bit systems. A memcpy would put two ids into one element.
template <typename To, typename From>
void copy_ids(To* to, const From* from, int count)
{
	for (int i = 0; i < count; i++)
		to[i] = from[i];
}

// The resources in libXrandr's layout: the CRTCs, outputs and modes follow the structure, and each
// mode's name, ended by a zero, follows them.
template <typename Reply>
ScreenResources make_resources(const Reply& reply, const xcb_randr_crtc_t* crtcs,
	const xcb_randr_output_t* outputs, const xcb_randr_mode_info_t* modes,
	const uint8_t* names)
{
	const int namesLength = reply.names_len;
	Block block(sizeof(XRRScreenResources));
	const size_t crtcsAt = block.Reserve<RRCrtc>(reply.num_crtcs);
	const size_t outputsAt = block.Reserve<RROutput>(reply.num_outputs);
	const size_t modesAt = block.Reserve<XRRModeInfo>(reply.num_modes);
	// One byte more per mode for its ending zero: three names of 24 bytes together take 27.
	const size_t namesAt = block.Reserve<char>(static_cast<size_t>(namesLength) + reply.num_modes);
	ScreenResources result(static_cast<XRRScreenResources*>(block.Allocate()));
	if (result == nullptr)
		return result;
	void* base = result.get();
	XRRScreenResources& resources = *result;
	resources.timestamp = reply.timestamp;
	resources.configTimestamp = reply.config_timestamp;
	resources.ncrtc = reply.num_crtcs;
	resources.crtcs = at<RRCrtc>(base, crtcsAt);
	copy_ids(resources.crtcs, crtcs, resources.ncrtc);
	resources.noutput = reply.num_outputs;
	resources.outputs = at<RROutput>(base, outputsAt);
	copy_ids(resources.outputs, outputs, resources.noutput);
	resources.nmode = reply.num_modes;
	resources.modes = at<XRRModeInfo>(base, modesAt);
	char* name = at<char>(base, namesAt);
	int nameOffset = 0;
	// The server sends the names as one run without separators, in the order of the modes, so each
	// name is found by adding up the lengths before it.
	for (int i = 0; i < resources.nmode; i++) {
		const xcb_randr_mode_info_t& from = modes[i];
		XRRModeInfo& mode = resources.modes[i];
		mode.id = from.id;
		mode.width = from.width;
		mode.height = from.height;
		mode.dotClock = from.dot_clock;
		mode.hSyncStart = from.hsync_start;
		mode.hSyncEnd = from.hsync_end;
		mode.hTotal = from.htotal;
		mode.hSkew = from.hskew;
		mode.vSyncStart = from.vsync_start;
		mode.vSyncEnd = from.vsync_end;
		mode.vTotal = from.vtotal;
		mode.modeFlags = from.mode_flags;
		// A name that would run past the names the server sent is cut where they end.
		const int length = std::min<int>(from.name_len, std::max(0, namesLength - nameOffset));
		std::memcpy(name, names + nameOffset, static_cast<size_t>(length));
		// With no bytes left the length is 0, and the mode gets an empty name, not a null one.
		mode.name = name;
		mode.nameLength = static_cast<unsigned>(length);
		// The target moves one byte further than the source, past the ending zero: after a name of
		// 8 bytes the next is read at 8 and written at 9.
		name += length + 1;
		nameOffset += length;
	}
	return result;
}

// The xcb accessors find the arrays behind the reply by its address, so `reply` must be the
// received block itself; a copy of the structure would have nothing behind it.
OutputReply make_output(const xcb_randr_get_output_info_reply_t& reply)
{
	const int nameLength = xcb_randr_get_output_info_name_length(&reply);
	Block block(sizeof(XRROutputInfo));
	const size_t crtcsAt = block.Reserve<RRCrtc>(reply.num_crtcs);
	const size_t modesAt = block.Reserve<RRMode>(reply.num_modes);
	const size_t clonesAt = block.Reserve<RROutput>(reply.num_clones);
	// The name in the reply has no ending zero; the extra byte gives it one.
	const size_t nameAt = block.Reserve<char>(static_cast<size_t>(nameLength) + 1);
	OutputReply result(static_cast<XRROutputInfo*>(block.Allocate()));
	if (result == nullptr)
		return result;
	void* base = result.get();
	XRROutputInfo& info = *result;
	info.timestamp = reply.timestamp;
	info.crtc = reply.crtc;
	info.mm_width = reply.mm_width;
	info.mm_height = reply.mm_height;
	info.connection = reply.connection;
	info.subpixel_order = reply.subpixel_order;
	info.ncrtc = reply.num_crtcs;
	info.crtcs = at<RRCrtc>(base, crtcsAt);
	copy_ids(info.crtcs, xcb_randr_get_output_info_crtcs(&reply), info.ncrtc);
	info.nmode = reply.num_modes;
	// Counts from the start of `modes`, so the order of the modes must be kept in the copy.
	info.npreferred = reply.num_preferred;
	info.modes = at<RRMode>(base, modesAt);
	copy_ids(info.modes, xcb_randr_get_output_info_modes(&reply), info.nmode);
	info.nclone = reply.num_clones;
	info.clones = at<RROutput>(base, clonesAt);
	copy_ids(info.clones, xcb_randr_get_output_info_clones(&reply), info.nclone);
	info.name = at<char>(base, nameAt);
	info.nameLen = nameLength;
	std::memcpy(info.name, xcb_randr_get_output_info_name(&reply), static_cast<size_t>(nameLength));
	return result;
}

CrtcReply make_crtc(const xcb_randr_get_crtc_info_reply_t& reply)
{
	Block block(sizeof(XRRCrtcInfo));
	// An empty array still gets a pointer that is not null, so readers must go by the counts.
	const size_t outputsAt = block.Reserve<RROutput>(reply.num_outputs);
	const size_t possibleAt = block.Reserve<RROutput>(reply.num_possible_outputs);
	CrtcReply result(static_cast<XRRCrtcInfo*>(block.Allocate()));
	if (result == nullptr)
		return result;
	void* base = result.get();
	XRRCrtcInfo& info = *result;
	info.timestamp = reply.timestamp;
	info.x = reply.x;
	info.y = reply.y;
	info.width = reply.width;
	info.height = reply.height;
	info.mode = reply.mode;
	info.rotation = reply.rotation;
	info.rotations = reply.rotations;
	info.noutput = reply.num_outputs;
	info.outputs = at<RROutput>(base, outputsAt);
	copy_ids(info.outputs, xcb_randr_get_crtc_info_outputs(&reply), info.noutput);
	info.npossible = reply.num_possible_outputs;
	info.possible = at<RROutput>(base, possibleAt);
	copy_ids(info.possible, xcb_randr_get_crtc_info_possible(&reply), info.npossible);
	return result;
}

// A null `error` means that neither a reply nor an error came, as on a broken connection. The
// request is given as major and minor code: for an extension the major code stands for the
// extension as a whole, and the minor one tells its requests apart.
std::string describe(const xcb_generic_error_t* error)
{
	if (error == nullptr)
		return "no answer from the X server";
	return "X error " + std::to_string(error->error_code) + " in request "
		+ std::to_string(error->major_code) + "." + std::to_string(error->minor_code);
}

// The two requests have reply types of their own with the same fields, hence the two branches and
// the template they share. The one for the current state exists from RandR 1.3 on, so `current`
// must be false for an older server; the other has the outputs polled, which can be slow.
ScreenResources read_resources(xcb_connection_t* connection, xcb_window_t root, bool current,
	std::string* error)
{
	xcb_generic_error_t* failure = nullptr;
	ScreenResources resources;
	if (current) {
		XcbReply<xcb_randr_get_screen_resources_current_reply_t> reply(
			xcb_randr_get_screen_resources_current_reply(connection,
				xcb_randr_get_screen_resources_current(connection, root), &failure));
		if (reply != nullptr) {
			resources = make_resources(*reply,
				xcb_randr_get_screen_resources_current_crtcs(reply.get()),
				xcb_randr_get_screen_resources_current_outputs(reply.get()),
				xcb_randr_get_screen_resources_current_modes(reply.get()),
				xcb_randr_get_screen_resources_current_names(reply.get()));
		}
	} else {
		XcbReply<xcb_randr_get_screen_resources_reply_t> reply(
			xcb_randr_get_screen_resources_reply(connection,
				xcb_randr_get_screen_resources(connection, root), &failure));
		if (reply != nullptr) {
			resources = make_resources(*reply, xcb_randr_get_screen_resources_crtcs(reply.get()),
				xcb_randr_get_screen_resources_outputs(reply.get()),
				xcb_randr_get_screen_resources_modes(reply.get()),
				xcb_randr_get_screen_resources_names(reply.get()));
		}
	}
	if (resources == nullptr)
		*error = "cannot read the screen's outputs: " + describe(failure);
	// The error block belongs to the caller of xcb and may go only after describe has read it.
	// Freeing null does nothing, so success needs no case of its own.
	std::free(failure);
	return resources;
}

}  // namespace

bool read_screen(xcb_connection_t* connection, xcb_window_t root, bool current, ScreenRead* read,
	std::string* error)
{
	*read = ScreenRead();
	// First step: what the screen has, and its size. The size and the primary output go out
	// before the resources' reply is waited for.
	xcb_randr_get_output_primary_cookie_t primaryCookie = xcb_randr_get_output_primary(connection,
		root);
	xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, root);
	read->resources = read_resources(connection, root, current, error);
	// A failure here is not fatal: the primary output just becomes None. Both remaining replies
	// are collected even when the resources failed, since xcb would otherwise keep them queued on
	// the connection.
	XcbReply<xcb_randr_get_output_primary_reply_t> primary(
		xcb_randr_get_output_primary_reply(connection, primaryCookie, nullptr));
	xcb_generic_error_t* failure = nullptr;
	XcbReply<xcb_get_geometry_reply_t> geometry(
		xcb_get_geometry_reply(connection, geometryCookie, &failure));
	// When the resources failed too, their message stays.
	if (geometry == nullptr && read->resources != nullptr)
		*error = "cannot read the screen: " + describe(failure);
	std::free(failure);
	if (read->resources == nullptr || geometry == nullptr)
		return false;
	read->primary = primary != nullptr ? primary->output : None;
	read->width = geometry->width;
	read->height = geometry->height;

	// Second step: every output and every CRTC at once.
	const XRRScreenResources& resources = *read->resources;
	// The time of the configuration the ids came from. It arrived as 32 bits and was widened for
	// Xlib's type, so the cast loses nothing.
	const auto timestamp = static_cast<xcb_timestamp_t>(resources.configTimestamp);
	// Sending does not wait. Fetching a reply inside these two loops would cost a round trip for
	// each output and CRTC.
	std::vector<xcb_randr_get_output_info_cookie_t> outputCookies;
	for (int i = 0; i < resources.noutput; i++) {
		outputCookies.push_back(xcb_randr_get_output_info(connection,
			static_cast<xcb_randr_output_t>(resources.outputs[i]), timestamp));
	}
	std::vector<xcb_randr_get_crtc_info_cookie_t> crtcCookies;
	for (int i = 0; i < resources.ncrtc; i++) {
		crtcCookies.push_back(xcb_randr_get_crtc_info(connection,
			static_cast<xcb_randr_crtc_t>(resources.crtcs[i]), timestamp));
	}
	// Each cookie adds exactly one entry, null on failure, so entry i belongs to
	// resources.outputs[i]. RandRScreen looks outputs up by that index, and leaving out a failed
	// one would shift those after it.
	for (xcb_randr_get_output_info_cookie_t cookie : outputCookies) {
		xcb_generic_error_t* outputError = nullptr;
		XcbReply<xcb_randr_get_output_info_reply_t> reply(
			xcb_randr_get_output_info_reply(connection, cookie, &outputError));
		// The reason is dropped: the null entry is all the caller sees of it.
		std::free(outputError);
		read->outputs.push_back(reply != nullptr ? make_output(*reply) : nullptr);
	}
	// The same pairing holds with resources.crtcs. RandRScreen counts the null entries and deletes
	// no modes while a CRTC is unread.
	for (xcb_randr_get_crtc_info_cookie_t cookie : crtcCookies) {
		xcb_generic_error_t* crtcError = nullptr;
		XcbReply<xcb_randr_get_crtc_info_reply_t> reply(
			xcb_randr_get_crtc_info_reply(connection, cookie, &crtcError));
		std::free(crtcError);
		read->crtcs.push_back(reply != nullptr ? make_crtc(*reply) : nullptr);
	}
	// True even with null entries in either list, so callers must test each one before use.
	return true;
}

}  // namespace kit
