// A private X server for tests: Xvfb on a display number it picks itself (-displayfd), reachable
// only through its local socket (-nolisten tcp), stopped when the object goes.
#pragma once

#include <string>

#include <sys/types.h>

namespace kit::testing {

class XvfbServer {
public:
	struct Options {
		int width = 1024;
		int height = 768;
		int depth = 24;
	};

	XvfbServer()
		: XvfbServer(Options{})
	{
	}
	explicit XvfbServer(const Options& options);
	~XvfbServer();

	XvfbServer(const XvfbServer&) = delete;
	XvfbServer& operator=(const XvfbServer&) = delete;

	// False when Xvfb could not be started; Error() says why.
	bool Running() const { return fPid > 0 && !fDisplayName.empty(); }
	const std::string& Error() const { return fError; }
	// ":N", for DISPLAY.
	const std::string& DisplayName() const { return fDisplayName; }

	// Stops the server and waits for it; the destructor does it too.
	void Stop();

private:
	pid_t fPid = -1;
	std::string fDisplayName;
	std::string fError;
};

}  // namespace kit::testing
