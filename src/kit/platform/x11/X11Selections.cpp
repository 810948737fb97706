#include "X11Selections.h"

#include "X11ErrorTrap.h"

#include <X11/Xatom.h>

#include <vector>

namespace kit {
namespace {

// STRING is Latin-1: characters beyond it go as '?'.
std::string Latin1FromUtf8(const std::string& text)
{
	std::string latin1;
	for (size_t i = 0; i < text.size();) {
		unsigned char lead = static_cast<unsigned char>(text[i]);
		uint32 code = lead;
		size_t length = 1;
		if (lead >= 0xf0)
			length = 4;
		else if (lead >= 0xe0)
			length = 3;
		else if (lead >= 0xc0)
			length = 2;
		if (length > 1) {
			code = lead & (0x7f >> length);
			for (size_t k = 1; k < length && i + k < text.size(); k++)
				code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
		}
		latin1 += code <= 0xff ? static_cast<char>(code) : '?';
		i += length;
	}
	return latin1;
}

std::string Utf8FromLatin1(const unsigned char* data, unsigned long count)
{
	std::string text;
	for (unsigned long i = 0; i < count; i++) {
		if (data[i] < 0x80) {
			text += static_cast<char>(data[i]);
		} else {
			text += static_cast<char>(0xc0 | data[i] >> 6);
			text += static_cast<char>(0x80 | (data[i] & 0x3f));
		}
	}
	return text;
}

}  // namespace

X11Selections::X11Selections(X11Connection& connection, Window window)
	: fConnection(connection),
	  fWindow(window)
{
}

Atom X11Selections::SelectionAtom(Selection which) const
{
	return which == Selection::Clipboard ? fConnection.Atoms().clipboard : XA_PRIMARY;
}

X11Selections::Slot* X11Selections::SlotFor(Atom selection, Selection* which)
{
	if (selection == fConnection.Atoms().clipboard) {
		*which = Selection::Clipboard;
		return &fSlots[0];
	}
	if (selection == XA_PRIMARY) {
		*which = Selection::Primary;
		return &fSlots[1];
	}
	return nullptr;
}

bool X11Selections::Own(Selection which, const std::string& text, Time time)
{
	Display* display = fConnection.Get();
	Atom selection = SelectionAtom(which);
	Slot& slot = fSlots[which == Selection::Clipboard ? 0 : 1];
	XSetSelectionOwner(display, selection, fWindow, time);
	slot.owned = XGetSelectionOwner(display, selection) == fWindow;
	slot.text = slot.owned ? text : std::string();
	return slot.owned;
}

void X11Selections::Request(Selection which, Time time)
{
	Slot& slot = fSlots[which == Selection::Clipboard ? 0 : 1];
	Atom selection = SelectionAtom(which);
	// A transfer from an earlier request that its owner never finished is given up.
	if (slot.transfer != Transfer::kNone) {
		slot.transfer = Transfer::kNone;
		slot.received.clear();
		XDeleteProperty(fConnection.Get(), fWindow, slot.property);
	}
	slot.pendingTarget = fConnection.Atoms().utf8String;
	slot.requestTime = time;
	// The answer lands in a property named after the selection, so that a clipboard and a
	// primary request under way at once do not overwrite each other.
	XConvertSelection(fConnection.Get(), selection, slot.pendingTarget, selection, fWindow, time);
	XFlush(fConnection.Get());
}

bool X11Selections::HandleEvent(const XEvent& event, BackendEventSink& sink)
{
	Selection which = Selection::Clipboard;
	switch (event.type) {
		case SelectionRequest:
			Answer(event.xselectionrequest);
			return true;
		case SelectionClear:
			if (Slot* slot = SlotFor(event.xselectionclear.selection, &which)) {
				slot->owned = false;
				slot->text.clear();
			}
			return true;
		case SelectionNotify:
			Receive(event.xselection, sink);
			return true;
		case PropertyNotify:
			if (event.xproperty.window != fWindow || event.xproperty.state != PropertyNewValue)
				return false;
			for (const Slot& slot : fSlots) {
				if (slot.transfer != Transfer::kNone && slot.property == event.xproperty.atom) {
					ReceiveChunk(event.xproperty, sink);
					return true;
				}
			}
			return false;
		default:
			return false;
	}
}

void X11Selections::Answer(const XSelectionRequestEvent& request)
{
	Display* display = fConnection.Get();
	const X11Atoms& atoms = fConnection.Atoms();
	Selection which = Selection::Clipboard;
	Slot* slot = SlotFor(request.selection, &which);
	// Clients from before ICCCM give no property: the target's name serves as one.
	Atom property = request.property != None ? request.property : request.target;

	XEvent reply{};
	reply.xselection.type = SelectionNotify;
	reply.xselection.requestor = request.requestor;
	reply.xselection.selection = request.selection;
	reply.xselection.target = request.target;
	reply.xselection.time = request.time;
	reply.xselection.property = None;

	// The whole text goes in one property: a request too large for the server is refused
	// rather than cut short.
	size_t limit = XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display)
														: XMaxRequestSize(display);
	limit = limit * 4 - 1024;

	// The requestor may have gone by now; its window's errors are expected here.
	X11ErrorTrap trap(display);
	if (slot != nullptr && slot->owned) {
		if (request.target == atoms.targets) {
			std::vector<Atom> offered = {atoms.targets, atoms.utf8String, XA_STRING};
			XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
				reinterpret_cast<const unsigned char*>(offered.data()),
				static_cast<int>(offered.size()));
			reply.xselection.property = property;
		} else if (request.target == atoms.utf8String || request.target == XA_STRING) {
			std::string data = request.target == XA_STRING ? Latin1FromUtf8(slot->text)
														   : slot->text;
			if (data.size() <= limit) {
				XChangeProperty(display, request.requestor, property, request.target, 8,
					PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
					static_cast<int>(data.size()));
				reply.xselection.property = property;
			}
		}
	}
	XSendEvent(display, request.requestor, False, NoEventMask, &reply);
	trap.Sync();
}

void X11Selections::Receive(const XSelectionEvent& notify, BackendEventSink& sink)
{
	Display* display = fConnection.Get();
	const X11Atoms& atoms = fConnection.Atoms();
	Selection which = Selection::Clipboard;
	Slot* slot = SlotFor(notify.selection, &which);
	if (slot == nullptr || slot->pendingTarget == None || notify.requestor != fWindow)
		return;
	if (notify.property == None) {
		// An owner that has no UTF8_STRING may still have Latin-1 text.
		if (slot->pendingTarget == atoms.utf8String) {
			slot->pendingTarget = XA_STRING;
			XConvertSelection(display, notify.selection, XA_STRING, notify.selection, fWindow,
				slot->requestTime);
			XFlush(display);
			return;
		}
		slot->pendingTarget = None;
		sink.SelectionText(which, false, std::string());
		return;
	}
	slot->pendingTarget = None;

	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char* data = nullptr;
	std::string bytes;
	unsigned long announced = 0;
	bool read = false;
	X11ErrorTrap trap(display);
	// One byte more than a paste may hold tells a property that is too large; reading deletes
	// it only when it was read whole.
	const long words = static_cast<long>(kMaxPastedText / 4 + 1);
	if (XGetWindowProperty(display, fWindow, notify.property, 0, words, True, AnyPropertyType,
			&type, &format, &count, &remaining, &data)
			== Success
		&& trap.Sync() == B_OK) {
		read = remaining == 0;
		if (format == 8)
			bytes.assign(reinterpret_cast<const char*>(data), count);
		else if (format == 32 && count >= 1)
			announced = reinterpret_cast<const unsigned long*>(data)[0];
	}
	if (data != nullptr)
		XFree(data);
	if (!read)
		XDeleteProperty(display, fWindow, notify.property);

	if (read && type == atoms.incr && format == 32) {
		// Deleting the INCR property (done by the read) asks the owner for the first chunk. Its
		// value is the least the owner will send: more than a paste holds is drained at once.
		slot->transfer = announced > kMaxPastedText ? Transfer::kDraining : Transfer::kReceiving;
		slot->property = notify.property;
		slot->type = None;
		slot->received.clear();
		XFlush(display);
		if (slot->transfer == Transfer::kDraining)
			Deliver(which, false, None, std::string(), sink);
		return;
	}
	Deliver(which, read && format == 8, type, bytes, sink);
}

void X11Selections::ReceiveChunk(const XPropertyEvent& change, BackendEventSink& sink)
{
	Display* display = fConnection.Get();
	Slot* slot = &fSlots[0];
	if (fSlots[0].transfer == Transfer::kNone || fSlots[0].property != change.atom)
		slot = &fSlots[1];
	const Selection which = slot == &fSlots[0] ? Selection::Clipboard : Selection::Primary;

	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char* data = nullptr;
	X11ErrorTrap trap(display);
	if (slot->transfer == Transfer::kDraining) {
		// Zero bytes read from the chunk tell its size; deleting it asks for the next one.
		if (XGetWindowProperty(display, fWindow, change.atom, 0, 0, False, AnyPropertyType, &type,
				&format, &count, &remaining, &data)
				== Success
			&& trap.Sync() == B_OK && remaining == 0)
			slot->transfer = Transfer::kNone;
		if (data != nullptr)
			XFree(data);
		XDeleteProperty(display, fWindow, change.atom);
		XFlush(display);
		return;
	}

	const size_t room = kMaxPastedText - slot->received.size();
	const long words = static_cast<long>(room / 4 + 1);
	bool fine = XGetWindowProperty(display, fWindow, change.atom, 0, words, True, AnyPropertyType,
					&type, &format, &count, &remaining, &data)
			== Success
		&& trap.Sync() == B_OK && format == 8;
	const bool last = fine && count == 0 && remaining == 0;
	if (fine && count <= room && remaining == 0) {
		slot->received.append(reinterpret_cast<const char*>(data), count);
		if (slot->type == None)
			slot->type = type;
	} else {
		fine = false;
	}
	if (data != nullptr)
		XFree(data);
	XFlush(display);

	if (!fine) {
		// Too large, or not text: the rest is drained and the paste has no text.
		XDeleteProperty(display, fWindow, change.atom);
		XFlush(display);
		slot->transfer = Transfer::kDraining;
		slot->received.clear();
		Deliver(which, false, None, std::string(), sink);
		return;
	}
	if (!last)
		return;
	slot->transfer = Transfer::kNone;
	std::string text;
	text.swap(slot->received);
	Deliver(which, true, slot->type, text, sink);
}

void X11Selections::Deliver(Selection which, bool found, Atom type, const std::string& data,
	BackendEventSink& sink)
{
	const X11Atoms& atoms = fConnection.Atoms();
	if (found && type == atoms.utf8String) {
		sink.SelectionText(which, true, data);
	} else if (found && type == XA_STRING) {
		sink.SelectionText(which, true,
			Utf8FromLatin1(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
	} else {
		sink.SelectionText(which, false, std::string());
	}
}

}  // namespace kit
