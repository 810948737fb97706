// The application object: its loop runs on the thread that calls Run.
#pragma once

#include <Looper.h>

#include <memory>

namespace kit {
class StartupPreload;
class SingleLaunch;
}  // namespace kit

class BApplication : public BLooper {
public:
	// `signature` is the MIME-type signature. If the program's resources say B_SINGLE_LAUNCH
	// and another instance of the same signature runs for this user, the constructor hands over
	// to it (it is asked to bring its windows forward) and the process exits with status 0.
	explicit BApplication(const char* signature);
	~BApplication() override;

	// Runs the loop on the calling thread: ReadyToRun once, then messages until a
	// B_QUIT_REQUESTED is accepted by QuitRequested. Before it returns, and again in the
	// destructor, every window still open is quit, so that no window thread outlives the
	// application. Returns the thread id.
	thread_id Run() override;
	// Ends Run after the current message; unlike a looper's, the object is not deleted (the
	// caller of Run owns it). From another thread it also releases the caller's lock.
	void Quit() override;
	// The default accepts.
	bool QuitRequested() override;

	virtual void ReadyToRun();
	// A second launch asked this instance to come forward; the default activates every window.
	virtual void ActivateWindows();

	const char* Signature() const;

	void DispatchMessage(BMessage* message, BHandler* target) override;

protected:
	// Waits on the queue and, for a single-launch application, on the socket through which a
	// second launch asks this one to come forward.
	void WaitForMessages(bigtime_t timeout) override;

private:
	char* fSignature = nullptr;
	std::unique_ptr<kit::StartupPreload> fStartupPreload;
	std::unique_ptr<kit::SingleLaunch> fSingleLaunch;
};

extern BApplication* be_app;
