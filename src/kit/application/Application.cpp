#include <Application.h>

#include "LooperCore.h"
#include "WindowList.h"

#include <AppDefs.h>

#include <cstdlib>
#include <cstring>
#include <vector>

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
	:
	BLooper(signature),
	fSignature(strdup(signature != nullptr ? signature : ""))
{
	be_app = this;
}

BApplication::~BApplication()
{
	quit_windows();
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
