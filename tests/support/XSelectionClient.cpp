/*
 * Plays the other program in a copy and paste, on an X connection of its own. Reading makes a
 * hidden window, asks the selection's owner to convert into a property of that window, and waits
 * for the notice under one deadline. Owning takes the selection in the constructor and then leaves
 * the connection to a thread, which answers requests and feeds incremental transfers until the
 * destructor stops it through a pipe. The atomic counters and flag are what the test's thread may
 * read meanwhile.
 */
#include "XSelectionClient.h"

#include <x11/X11Connection.h>

#include <X11/Xatom.h>

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace kit::testing {
namespace {

// The monotonic clock keeps deadlines right when the wall clock is changed.
long long NowMs()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Waits for an event of `type` on `connection` until `deadline`.
bool WaitForEvent(X11Connection& connection, int type, long long deadline, XEvent* event)
{
	// The queue is checked before the time, so an event that has already arrived counts even after
	// the deadline. XCheckTypedEvent also flushes pending requests when it finds nothing, without
	// which poll could wait for an answer to a request never sent. Events of other types stay
	// queued and merely cause another round.
	for (;;) {
		if (XCheckTypedEvent(connection.Get(), type, event))
			return true;
		int left = static_cast<int>(deadline - NowMs());
		if (left <= 0)
			return false;
		pollfd pfd{connection.Fd(), POLLIN, 0};
		poll(&pfd, 1, left);
	}
}

// A server timestamp, as ICCCM wants for selection requests: the time of a property change.
Time ServerTime(X11Connection& connection, Window window, long long deadline)
{
	Display* display = connection.Get();
	Atom stamp = XInternAtom(display, "_SCANWRIGHT_TEST_TIME", False);
	// Appending zero bytes leaves the property's contents alone but still produces a
	// PropertyNotify, which carries the server's time. The window must have PropertyChangeMask
	// selected beforehand.
	XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
	XEvent event{};
	if (!WaitForEvent(connection, PropertyNotify, deadline, &event))
		return CurrentTime;
	return event.xproperty.time;
}

}  // namespace

std::optional<std::string> ReadSelection(const std::string& displayName, const char* selection,
	int timeoutMs)
{
	return ReadSelectionAs(displayName, selection, "UTF8_STRING", timeoutMs);
}

std::optional<std::string> ReadSelectionAs(const std::string& displayName, const char* selection,
	const char* target, int timeoutMs)
{
	// All waiting shares one deadline, so fetching the timestamp uses up part of `timeoutMs`. No
	// connection, no answer, a refusal and an unsupported data format all come back as nullopt.
	std::string error;
	std::unique_ptr<X11Connection> connection = X11Connection::Open(displayName.c_str(), &error);
	if (connection == nullptr)
		return std::nullopt;
	Display* display = connection->Get();
	long long deadline = NowMs() + timeoutMs;
	Window window = XCreateSimpleWindow(display, connection->Root(), 0, 0, 1, 1, 0, 0, 0);
	XSelectInput(display, window, PropertyChangeMask);
	Atom selectionAtom = XInternAtom(display, selection, False);
	Atom targetAtom = XInternAtom(display, target, False);
	Atom property = XInternAtom(display, "_SCANWRIGHT_TEST_SELECTION", False);
	XConvertSelection(display, selectionAtom, targetAtom, property, window,
		ServerTime(*connection, window, deadline));

	// The owner answers a refusal, and the server a selection without an owner, with property
	// None.
	XEvent event{};
	std::optional<std::string> text;
	if (WaitForEvent(*connection, SelectionNotify, deadline, &event)
		&& event.xselection.property != None) {
		Atom type = None;
		int format = 0;
		unsigned long count = 0;
		unsigned long remaining = 0;
		unsigned char* data = nullptr;
		// The length counts 4-byte units, so 1 << 20 asks for up to 4 MiB. True deletes the
		// property once it has been read to its end.
		if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type,
				&format, &count, &remaining, &data)
				== Success
			&& data != nullptr) {
			// A list of atoms, as TARGETS returns, becomes their names separated by spaces. Xlib
			// hands out format-32 items as longs, which is why the data can be read as Atom. Other
			// 32-bit data, such as the announcement of an incremental transfer, leaves the result
			// empty.
			if (type == XA_ATOM && format == 32) {
				std::string names;
				for (unsigned long i = 0; i < count; i++) {
					char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
					names += (names.empty() ? "" : " ") + std::string(name != nullptr ? name : "");
					if (name != nullptr)
						XFree(name);
				}
				text = names;
			} else if (format == 8) {
				text = std::string(reinterpret_cast<char*>(data), count);
			}
		}
		if (data != nullptr)
			XFree(data);
	}
	XDestroyWindow(display, window);
	return text;
}

SelectionOwner::SelectionOwner(const std::string& displayName, const char* selection,
	std::string text, size_t chunk)
	: fText(std::move(text)),
	  fChunk(chunk)
{
	// If the connection or the pipe fails, no thread starts and Owning() stays false; the
	// destructor copes with that half-built state.
	std::string error;
	fConnection = X11Connection::Open(displayName.c_str(), &error);
	if (fConnection == nullptr || pipe2(fStopFds, O_CLOEXEC) != 0)
		return;
	Display* display = fConnection->Get();
	fWindow = XCreateSimpleWindow(display, fConnection->Root(), 0, 0, 1, 1, 0, 0, 0);
	XSelectInput(display, fWindow, PropertyChangeMask);
	fSelection = XInternAtom(display, selection, False);
	Time time = ServerTime(*fConnection, fWindow, NowMs() + 20000);
	XSetSelectionOwner(display, fSelection, fWindow, time);
	// Setting an owner has no reply and the server may ignore it, so the owner is asked for. The
	// flag is set before the thread starts, so it cannot overwrite a loss that Serve records.
	fOwning = XGetSelectionOwner(display, fSelection) == fWindow;
	fThread = std::thread(&SelectionOwner::Serve, this);
}

// The order matters: the byte in the pipe wakes Serve from its poll, the join ends its use of the
// connection and the pipe, and after that both can be torn down from this thread.
SelectionOwner::~SelectionOwner()
{
	if (fThread.joinable()) {
		char stop = 1;
		(void)write(fStopFds[1], &stop, 1);
		fThread.join();
	}
	for (int fd : fStopFds) {
		if (fd >= 0)
			close(fd);
	}
	if (fConnection != nullptr && fWindow != None)
		XDestroyWindow(fConnection->Get(), fWindow);
}

void SelectionOwner::Serve()
{
	Display* display = fConnection->Get();
	const X11Atoms& atoms = fConnection->Atoms();
	for (;;) {
		// Xlib may already hold events in its own queue, where poll on the socket would not see
		// them, so the queue is drained before sleeping.
		while (XPending(display) > 0) {
			XEvent event{};
			XNextEvent(display, &event);
			if (event.type == SelectionClear) {
				// The loop goes on after the loss, so transfers already begun can still finish.
				fOwning = false;
				continue;
			}
			// Writing a chunk raises a PropertyNotify too, with state PropertyNewValue; reacting
			// to deletions alone keeps a chunk from triggering the next.
			if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
				Continue(event.xproperty);
				continue;
			}
			if (event.type != SelectionRequest)
				continue;
			const XSelectionRequestEvent& request = event.xselectionrequest;
			XEvent reply{};
			reply.xselection.type = SelectionNotify;
			reply.xselection.requestor = request.requestor;
			reply.xselection.selection = request.selection;
			reply.xselection.target = request.target;
			reply.xselection.time = request.time;
			// None means refusal, and stays in place for a target that no branch below handles.
			reply.xselection.property = None;
			if ((request.target == atoms.utf8String || request.target == XA_STRING) && fChunk > 0
				&& fText.size() > fChunk) {
				// The requestor's deletions of the property ask for each next chunk.
				XSelectInput(display, request.requestor, PropertyChangeMask);
				// INCR is announced with the text's size as one 32-bit item, which Xlib expects in
				// a long. Selecting the requestor's property events first ensures its deletion of
				// this announcement is noticed.
				long size = static_cast<long>(fText.size());
				XChangeProperty(display, request.requestor, request.property, atoms.incr, 32,
					PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
				fTransfers.push_back({request.requestor, request.property, request.target, 0});
				reply.xselection.property = request.property;
			} else if (request.target == atoms.utf8String || request.target == XA_STRING) {
				XChangeProperty(display, request.requestor, request.property, request.target, 8,
					PropModeReplace, reinterpret_cast<const unsigned char*>(fText.data()),
					static_cast<int>(fText.size()));
				reply.xselection.property = request.property;
			} else if (request.target == atoms.targets) {
				Atom offered[] = {atoms.targets, atoms.utf8String, XA_STRING};
				XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
					PropModeReplace, reinterpret_cast<unsigned char*>(offered), 3);
				reply.xselection.property = request.property;
			}
			// The notice follows the property change, so the requestor finds the data in place.
			// Refusals count as served too, and an incremental transfer counts once, at its
			// announcement.
			XSendEvent(display, request.requestor, False, NoEventMask, &reply);
			XSync(display, False);
			fServed++;
		}
		pollfd pfds[2] = {{fConnection->Fd(), POLLIN, 0}, {fStopFds[0], POLLIN, 0}};
		// There is no timeout: X traffic or the stop byte ends the wait.
		poll(pfds, 2, -1);
		if (pfds[1].revents != 0)
			return;
	}
}

void SelectionOwner::Continue(const XPropertyEvent& deleted)
{
	for (auto it = fTransfers.begin(); it != fTransfers.end(); ++it) {
		if (it->requestor != deleted.window || it->property != deleted.atom)
			continue;
		// With 10 bytes of text and chunks of 4, successive deletions send 4, 4, 2 and then 0
		// bytes. `sent` never passes the text's size, so the subtraction cannot wrap.
		const size_t size = std::min(fChunk, fText.size() - it->sent);
		XChangeProperty(fConnection->Get(), it->requestor, it->property, it->target, 8,
			PropModeReplace, reinterpret_cast<const unsigned char*>(fText.data() + it->sent),
			static_cast<int>(size));
		XSync(fConnection->Get(), False);
		it->sent += size;
		// An empty chunk marks the end. The transfer is dropped with it, so the requestor's
		// deletion of that chunk matches nothing; the return below keeps the erased iterator from
		// being used.
		if (size == 0) {
			fTransfers.erase(it);
			fTransfersFinished++;
		}
		return;
	}
}

}  // namespace kit::testing
