#include <Application.h>

#include "StartupPreload.h"
#include "LooperCore.h"
#include "SingleLaunch.h"
#include "WindowList.h"

#include <AppDefs.h>
#include <AppResources.h>
#include <DisplayBackend.h>
#include <OS.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

BApplication* be_app = nullptr;

namespace {

// Quits every window still registered, so that no window thread outlives the application.
// The windows are collected first because quitting one waits for its thread, which removes
// the window from the list as it goes.
void quit_windows()
{
	std::vector<std::weak_ptr<kit::LooperCore>> windows;
	kit::ForEachWindowLooper([&windows](BLooper* window) { windows.push_back(window->Core()); });
	for (const std::weak_ptr<kit::LooperCore>& weak : windows) {
		std::shared_ptr<kit::LooperCore> core = weak.lock();
		if (core == nullptr)
			continue;
		if (BLooper* window = core->LockLooper())
			window->Quit();
	}
}

}  // namespace

BApplication::BApplication(const char* signature)
	: BLooper(signature),
	  fSignature(strdup(signature != nullptr ? signature : "")),
	  fStartupPreload(std::make_unique<kit::StartupPreload>())
{
	be_app = this;

	// An application shows windows: without a display to show them on it ends here, before it
	// could become the running instance that later starts hand over to.
	if (!kit::display_backend_available()) {
		fStartupPreload.reset();
		fflush(nullptr);
		_exit(1);
	}

	app_resources resources;
	if (kit::read_own_app_resources(&resources) == B_OK
		&& (resources.launch_flags & B_LAUNCH_MASK) != B_MULTIPLE_LAUNCH) {
		kit::SingleLaunch::Outcome outcome;
		fSingleLaunch = kit::SingleLaunch::Claim(fSignature, &outcome);
		if (outcome == kit::SingleLaunch::Outcome::kHandedOver
			|| outcome == kit::SingleLaunch::Outcome::kNoAnswer) {
			// Nothing of the half-built program may run: no destructors, no atexit handlers.
			// The start's thread is waited for all the same, so that it is not cut off in the
			// middle.
			fStartupPreload.reset();
			fflush(nullptr);
			_exit(outcome == kit::SingleLaunch::Outcome::kHandedOver ? 0 : 1);
		}
	}
	// While the screen driver is chosen on the start's thread.
	fStartupPreload->ReadyFonts();
}

BApplication::~BApplication()
{
	quit_windows();
	fSingleLaunch.reset();
	free(fSignature);
	if (be_app == this)
		be_app = nullptr;
}

thread_id BApplication::Run()
{
	kit::LooperCore& core = *Core();
	core.SetLoopThread(kit::current_thread());
	Lock();
	ReadyToRun();
	Unlock();
	// The first windows have placed themselves by now: the screen driver is chosen, and the
	// start's thread runs a window's loop (or ends here, if no window took it).
	fStartupPreload.reset();
	Loop();
	quit_windows();
	// A later Run starts afresh.
	core.ResetQuit();
	return core.Thread();
}

// The application object is not deleted by Quit: the caller of Run owns it.
void BApplication::Quit()
{
	kit::LooperCore& core = *Core();
	if (core.Thread() == kit::current_thread()) {
		core.RequestQuit(kit::LooperCore::QuitState::kByLooperThread);
		return;
	}
	core.RequestQuit(kit::LooperCore::QuitState::kByOtherThread);
	core.UnlockFully();
}

void BApplication::WaitForMessages(bigtime_t timeout)
{
	if (fSingleLaunch == nullptr) {
		BLooper::WaitForMessages(timeout);
		return;
	}
	std::vector<pollfd> fds{{QueueFd(), POLLIN, 0}};
	fSingleLaunch->AddPollFds(&fds);
	const bigtime_t deadline = fSingleLaunch->NextDeadline();
	if (deadline != B_INFINITE_TIMEOUT) {
		const bigtime_t left = std::max<bigtime_t>(deadline - system_time(), 0);
		timeout = timeout == B_INFINITE_TIMEOUT ? left : std::min(timeout, left);
	}
	if (kit::poll_for(fds.data(), fds.size(), timeout) <= 0
		&& (deadline == B_INFINITE_TIMEOUT || system_time() < deadline))
		return;
	// The windows are asked before the second launch is answered: once it has ended, anyone
	// who asks a window whether it is idle gets the answer after the window came forward.
	fSingleLaunch->HandleRequests([this] { ActivateWindows(); });
}

bool BApplication::QuitRequested()
{
	return true;
}

void BApplication::ReadyToRun()
{
}

void BApplication::ActivateWindows()
{
	kit::ForEachWindowLooper([](BLooper* window) { window->PostMessage(B_ACTIVATE_WINDOW); });
}

const char* BApplication::Signature() const
{
	return fSignature;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* target)
{
	switch (message->what) {
		case B_QUIT_REQUESTED:
			if (QuitRequested())
				Quit();
			break;
		case B_READY_TO_RUN:
			// Run calls ReadyToRun itself, exactly once.
			break;
		case B_ACTIVATE_APPLICATION:
			ActivateWindows();
			break;
		default:
			BLooper::DispatchMessage(message, target);
			break;
	}
}
