/*
 * Starts Openbox and learns that it is ready from a file its start-up command touches. The
 * constructor blocks until that file exists, the process ends or the time runs out; a failure is
 * kept in fError, which Running() tests.
 */
#include "WindowManager.h"

#include "XClient.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace kit::testing {

WindowManager::WindowManager(const std::string& displayName)
{
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	fReadyFile = std::string(runtime != nullptr ? runtime : "/tmp") + "/openbox-ready-"
		+ std::to_string(getpid()) + displayName;
	// A file left under the same name would end the wait below at once.
	std::filesystem::remove(fReadyFile);
	// Openbox runs its start-up command once it manages the screen.
	fProcess = std::make_unique<ProgramProcess>("openbox",
		std::vector<std::string>{"--sm-disable", "--startup", "touch " + fReadyFile},
		std::map<std::string, std::string>{{"DISPLAY", displayName}});
	if (!fProcess->Started()) {
		fError = fProcess->Error();
		return;
	}
	// `waited` counts milliseconds slept, 10 for each usleep of 10000 microseconds.
	for (int waited = 0; !std::filesystem::exists(fReadyFile); waited += 10) {
		if (waited >= kXWaitTimeoutMs || !fProcess->Running()) {
			fError = "openbox did not start: " + fProcess->StandardError();
			return;
		}
		usleep(10000);
	}
}

WindowManager::~WindowManager()
{
	if (fProcess != nullptr)
		fProcess->Stop();
	std::filesystem::remove(fReadyFile);
}

}  // namespace kit::testing
