/*
 * Asks the server for the kit's atoms in a single batch: a table pairs each name with the field it
 * fills, and the answers come back in the table's order.
 */
#include "X11Atoms.h"

#include "X11Ping.h"

#include <array>
#include <utility>

namespace kit {

void X11Atoms::Load(Display* display)
{
	// The size must match the rows: a row too many does not compile, while a larger size leaves a
	// null name for XInternAtoms.
	std::array<std::pair<const char*, Atom*>, 24> table = {{
		{"WM_PROTOCOLS", &wmProtocols},
		{"WM_DELETE_WINDOW", &wmDeleteWindow},
		{"WM_TAKE_FOCUS", &wmTakeFocus},
		{"WM_LOCALE_NAME", &wmLocaleName},
		{"_NET_WM_NAME", &netWmName},
		{"_NET_WM_PID", &netWmPid},
		{"_NET_WM_WINDOW_TYPE", &netWmWindowType},
		{"_NET_WM_WINDOW_TYPE_NORMAL", &netWmWindowTypeNormal},
		{"_NET_WM_WINDOW_TYPE_DIALOG", &netWmWindowTypeDialog},
		{"_NET_WM_WINDOW_TYPE_POPUP_MENU", &netWmWindowTypePopupMenu},
		{"_NET_WM_STATE", &netWmState},
		{"_NET_WM_STATE_MODAL", &netWmStateModal},
		{"_NET_ACTIVE_WINDOW", &netActiveWindow},
		{"_NET_SUPPORTING_WM_CHECK", &netSupportingWmCheck},
		{"_NET_FRAME_EXTENTS", &netFrameExtents},
		{"_NET_REQUEST_FRAME_EXTENTS", &netRequestFrameExtents},
		{"_MOTIF_WM_HINTS", &motifWmHints},
		{"UTF8_STRING", &utf8String},
		{"CLIPBOARD", &clipboard},
		{"TARGETS", &targets},
		{"INCR", &incr},
		{kPingMessageName, &ping},
		{kPingAnswerName, &pingAnswer},
		{"_SCANWRIGHT_TIMESTAMP", &timestamp},
	}};
	std::array<char*, table.size()> names;
	std::array<Atom, table.size()> atoms;
	for (size_t i = 0; i < table.size(); i++)
		names[i] = const_cast<char*>(table[i].first);
	// False creates names the server does not know yet, so a field does not stay None just because
	// no client has used its atom.
	XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
	for (size_t i = 0; i < table.size(); i++)
		*table[i].second = atoms[i];
}

}  // namespace kit
