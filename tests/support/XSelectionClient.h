// A separate client of a test X server that reads or offers a selection (CLIPBOARD, PRIMARY)
// as another program would: the text a person copied in the program, pasted elsewhere, and text
// copied elsewhere for the program to paste.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kit {
class X11Connection;
}

namespace kit::testing {

// The selection's text as UTF8_STRING, or nothing when no one owns it, its owner refuses, or it
// does not answer in time.
std::optional<std::string> ReadSelection(const std::string& displayName, const char* selection,
	int timeoutMs = 20000);

// The selection's targets as its owner lists them for TARGETS.
std::optional<std::string> ReadSelectionAs(const std::string& displayName, const char* selection,
	const char* target, int timeoutMs = 20000);

// Owns a selection with a fixed text and answers requests for UTF8_STRING and STRING on its
// own thread, until it is destroyed or loses the selection. With `chunk` set, a text longer than
// that goes in increments (INCR) of `chunk` bytes, as owners do for large selections.
class SelectionOwner {
public:
	SelectionOwner(const std::string& displayName, const char* selection, std::string text,
		size_t chunk = 0);
	~SelectionOwner();

	bool Owning() const { return fOwning.load(); }
	// How many requests have been answered; each answer has reached the server by then.
	int Served() const { return fServed.load(); }
	// How many incremental transfers the requestor took to their end (the empty last chunk).
	int TransfersFinished() const { return fTransfersFinished.load(); }

private:
	struct Transfer {
		Window requestor = None;
		Atom property = None;
		Atom target = None;
		size_t sent = 0;
	};

	void Serve();
	// Sends the next chunk of the transfer whose property the requestor deleted.
	void Continue(const XPropertyEvent& deleted);

	std::unique_ptr<X11Connection> fConnection;
	Window fWindow = None;
	Atom fSelection = None;
	std::string fText;
	size_t fChunk = 0;
	std::vector<Transfer> fTransfers;
	int fStopFds[2] = {-1, -1};
	std::atomic<bool> fOwning = false;
	std::atomic<int> fServed = 0;
	std::atomic<int> fTransfersFinished = 0;
	std::thread fThread;
};

}  // namespace kit::testing
