// The program's side of a guarded trial: before a new mode is tried, a small process of its own
// (scanwright-screen-guard) takes the mode shown before. It puts that mode back when this
// process ends without releasing it (killed, crashed, lost its X connection) or when the trial
// runs past its limit; Release ends the trial and the guard exits without touching the screen.
// Should the guard end while the trial runs (a signal, a crash), this process puts the previous
// mode back itself, from a thread of its own, and says so on standard error.
#pragma once

#include <Accelerant.h>

#include <atomic>
#include <string>
#include <thread>

#include <sys/types.h>

namespace kit {

class TrialGuard {
public:
	// The guard's end of the line to this process, and the bytes spoken on it: the guard says
	// it watches, the program releases it.
	static constexpr int kLineFd = 3;
	static constexpr char kReadyByte = 'r';
	static constexpr char kReleaseByte = 'k';

	TrialGuard() = default;
	// A trial still running is left to the guard, which restores the previous mode.
	~TrialGuard();

	TrialGuard(const TrialGuard&) = delete;
	TrialGuard& operator=(const TrialGuard&) = delete;

	// Starts a guard for the X display `display` that restores `previous` on `output` after
	// `limit` microseconds or when this process goes; returns once the guard watches. Fails, with
	// no guard left, when the command is missing or does not get ready.
	status_t Start(const std::string& display, const std::string& output,
		const display_timing& previous, bigtime_t limit);
	bool IsActive() const { return fPid > 0; }
	// Whether the guard of the running trial has ended before Release (and the previous mode
	// has been put back by this process).
	bool Ended() const { return fEnded.load(std::memory_order_acquire); }
	// The mode the guard puts back.
	const display_timing& Previous() const { return fPrevious; }
	// Ends the trial and waits for the guard to exit.
	void Release();
	const std::string& LastError() const { return fLastError; }

private:
	status_t Fail(status_t status, const std::string& what);
	// The watcher's thread: waits until the guard's end of the line closes, or until it is
	// stopped.
	void Watch(int stop);
	void StopWatching();

	pid_t fPid = -1;
	int fLine = -1;
	std::string fLastError;
	std::string fDisplay;
	display_timing fPrevious;
	// Written to stop the watcher.
	int fStopWatching = -1;
	std::thread fWatcher;
	std::atomic<bool> fEnded{false};
};

}  // namespace kit
