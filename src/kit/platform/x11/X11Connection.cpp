#include "X11Connection.h"

#include <KitIdentity.h>

#include "X11ErrorTrap.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <atomic>
#include <csignal>
#include <shared_mutex>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace kit {
namespace {

// Errors that no trap waits for are reported and otherwise ignored: a window tool stays open.
int HandleError(Display* display, XErrorEvent* error)
{
	if (X11ErrorTrap::Catch(display, *error))
		return 0;
	char text[160] = "";
	XGetErrorText(display, error->error_code, text, sizeof text);
	kit::print_warning("X error: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
		error->minor_code, error->resourceid);
	return 0;
}

// Xlib calls this when a connection breaks and ends the process when it returns, so it must not
// return. Every thread's connection breaks at once when the server goes away; one line is enough.
int HandleIOError(Display* display)
{
	static std::atomic_flag reported = ATOMIC_FLAG_INIT;
	if (!reported.test_and_set()) {
		std::fprintf(stderr, "Scanwright: lost the connection to the X display %s\n",
			DisplayString(display));
		_exit(1);
	}
	for (;;)
		pause();
}

}  // namespace

void X11Connection::PrepareXlib()
{
	static std::once_flag once;
	std::call_once(once, [] {
		// A write to a connection that the server has closed raises SIGPIPE, which would end
		// the process without a word; ignored, the write fails and the loss is reported.
		signal(SIGPIPE, SIG_IGN);
		XInitThreads();
		XSetErrorHandler(HandleError);
		XSetIOErrorHandler(HandleIOError);
	});
}

std::unique_ptr<X11Connection> X11Connection::Open(const char* name, std::string* error,
	Keyboard keyboard)
{
	PrepareXlib();
	// Xlib's switch for the keyboard extension holds for every display opened while it is set:
	// an open that sets it waits for the others and they for it, so that only it sees the
	// switch. Opens that leave it alone go on side by side.
	static std::shared_mutex opening;
	Display* display = nullptr;
	if (keyboard == Keyboard::kNotRead) {
		std::unique_lock lock(opening);
		XkbIgnoreExtension(True);
		display = XOpenDisplay(name);
		XkbIgnoreExtension(False);
	} else {
		std::shared_lock lock(opening);
		display = XOpenDisplay(name);
	}
	if (display == nullptr) {
		const char* shown = name != nullptr ? name : XDisplayName(nullptr);
		*error = std::string("cannot open the X display \"") + shown + "\"";
		return nullptr;
	}
	return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
	: fDisplay(display),
	  fName(DisplayString(display))
{
}

X11Connection::~X11Connection()
{
	XCloseDisplay(fDisplay);
}

const X11Atoms& X11Connection::Atoms() const
{
	std::call_once(fAtomsLoaded, [this] { fAtoms.Load(fDisplay); });
	return fAtoms;
}

void X11Connection::Intern(std::initializer_list<std::pair<const char*, Atom*>> atoms)
{
	std::vector<char*> names;
	std::vector<Atom> interned(atoms.size(), None);
	for (const auto& [name, atom] : atoms)
		names.push_back(const_cast<char*>(name));
	XInternAtoms(fDisplay, names.data(), static_cast<int>(names.size()), False, interned.data());
	size_t i = 0;
	for (const auto& [name, atom] : atoms)
		*atom = interned[i++];
}

bool X11Connection::HasWindowManager() const
{
	const Atom check = Atoms().netSupportingWmCheck;
	auto checkWindow = [this, check](Window window, Window* found) {
		Atom type = None;
		int format = 0;
		unsigned long count = 0;
		unsigned long remaining = 0;
		unsigned char* data = nullptr;
		X11ErrorTrap trap(fDisplay);
		int status = XGetWindowProperty(fDisplay, window, check, 0, 1, False, XA_WINDOW, &type,
			&format, &count, &remaining, &data);
		bool ok = status == Success && trap.Sync() == B_OK && type == XA_WINDOW && format == 32
			&& count == 1;
		if (ok)
			*found = *reinterpret_cast<Window*>(data);
		if (data != nullptr)
			XFree(data);
		return ok;
	};
	// The check window names itself too; a stale property left by a window manager that has
	// gone names a window that no longer exists or does not point back.
	Window child = None;
	Window self = None;
	return checkWindow(Root(), &child) && child != None && checkWindow(child, &self)
		&& self == child;
}

BRect X11Connection::ScreenFrame() const
{
	Window root = None;
	int x = 0;
	int y = 0;
	unsigned int width = 0;
	unsigned int height = 0;
	unsigned int border = 0;
	unsigned int depth = 0;
	XGetGeometry(fDisplay, Root(), &root, &x, &y, &width, &height, &border, &depth);
	return BRect(0, 0, static_cast<float>(width) - 1, static_cast<float>(height) - 1);
}

}  // namespace kit
