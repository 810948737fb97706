// A real window manager (Openbox, from tools/install-deps) on a test X server: it reparents and
// decorates windows, places and focuses them, and handles _NET_ACTIVE_WINDOW, as on a desktop.
#pragma once

#include "ProgramProcess.h"

#include <memory>
#include <string>

namespace kit::testing {

class WindowManager {
public:
	// Starts Openbox on `displayName` and waits until it manages the screen.
	explicit WindowManager(const std::string& displayName);
	~WindowManager();

	bool Running() const { return fError.empty(); }
	const std::string& Error() const { return fError; }

private:
	std::unique_ptr<ProgramProcess> fProcess;
	std::string fReadyFile;
	std::string fError;
};

}  // namespace kit::testing
