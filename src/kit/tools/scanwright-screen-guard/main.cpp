// scanwright-screen-guard: started by the screen driver before it tries a new mode, never by
// hand. It holds the mode shown before the trial and puts it back when the program that started
// it goes away without ending the trial, or when the trial outlasts its limit. The program ends
// the trial by writing one byte on the line it gave the guard as file descriptor 3.
#include "x11/ModeLine.h"
#include "x11/RandRScreen.h"
#include "x11/TrialGuard.h"
#include "x11/X11Connection.h"

#include <KitIdentity.h>
#include <OS.h>

#include <X11/XKBlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

constexpr const char* kName = kit::kGuardCommand;
constexpr long kMaxLimitMs = 24L * 60 * 60 * 1000;

struct Options {
	std::string display;
	// Empty: the primary output.
	std::string output;
	long limitMs = 0;
	display_timing previous;
};

int usage(const char* problem)
{
	fprintf(stderr, "%s: %s\n", kName, problem);
	fprintf(stderr,
		"usage: %s --display NAME [--output NAME] --limit-ms MS "
		"--mode \"MODE LINE\" (started by the screen driver, with its line on descriptor %d)\n",
		kName, kit::TrialGuard::kLineFd);
	return 2;
}

bool parse_options(int argc, char** argv, Options* options, std::string* problem)
{
	bool haveDisplay = false;
	bool haveLimit = false;
	bool haveMode = false;
	for (int i = 1; i < argc; i++) {
		std::string option = argv[i];
		if (i + 1 >= argc) {
			*problem = "missing value after " + option;
			return false;
		}
		std::string value = argv[++i];
		if (option == "--display") {
			options->display = value;
			haveDisplay = true;
		} else if (option == "--output") {
			options->output = value;
		} else if (option == "--limit-ms") {
			char* end = nullptr;
			errno = 0;
			options->limitMs = strtol(value.c_str(), &end, 10);
			if (errno != 0 || end == value.c_str() || *end != '\0' || options->limitMs <= 0
				|| options->limitMs > kMaxLimitMs) {
				*problem = "bad --limit-ms \"" + value + "\"";
				return false;
			}
			haveLimit = true;
		} else if (option == "--mode") {
			if (kit::parse_mode_line(value, &options->previous) != B_OK) {
				*problem = "bad --mode \"" + value + "\"";
				return false;
			}
			haveMode = true;
		} else {
			*problem = "unknown option " + option;
			return false;
		}
	}
	if (!haveDisplay || !haveLimit || !haveMode) {
		*problem = "--display, --limit-ms and --mode are all needed";
		return false;
	}
	return true;
}

enum class Ending { Released, ProgramGone, TimedOut, Signalled };

// The signals that end a session or a terminal's jobs (a logout, `pkill scanwright`, Ctrl-C): the
// guard puts the previous mode back before it ends, instead of dying with the trial on screen.
// They are blocked and read from a descriptor, so that they can come at any moment.
int watch_ending_signals()
{
	sigset_t signals;
	sigemptyset(&signals);
	sigaddset(&signals, SIGTERM);
	sigaddset(&signals, SIGHUP);
	sigaddset(&signals, SIGINT);
	if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0)
		return -1;
	return signalfd(-1, &signals, SFD_CLOEXEC);
}

Ending watch(int line, int signals, long limitMs, int* signalNumber)
{
	bigtime_t deadline = system_time() + static_cast<bigtime_t>(limitMs) * 1000;
	for (;;) {
		bigtime_t left = deadline - system_time();
		if (left <= 0)
			return Ending::TimedOut;
		pollfd watched[2] = {{line, POLLIN, 0}, {signals, POLLIN, 0}};
		int polled = poll(watched, signals >= 0 ? 2 : 1, static_cast<int>((left + 999) / 1000));
		if (polled < 0 && errno == EINTR)
			continue;
		if (polled == 0)
			continue;
		if (signals >= 0 && (watched[1].revents & POLLIN) != 0) {
			signalfd_siginfo info{};
			if (read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
				*signalNumber = static_cast<int>(info.ssi_signo);
				return Ending::Signalled;
			}
			continue;
		}
		char byte = 0;
		ssize_t got = read(line, &byte, 1);
		if (got < 0 && errno == EINTR)
			continue;
		if (got == 1 && byte == kit::TrialGuard::kReleaseByte)
			return Ending::Released;
		// End of file, a reset or a stray byte: the program is gone or no longer speaks to us.
		return Ending::ProgramGone;
	}
}

std::string why_it_ends(Ending ending, int signalNumber)
{
	switch (ending) {
		case Ending::TimedOut:
			return "the trial of a new mode was not ended in time";
		case Ending::Signalled:
			return std::string("the guard was ended by SIG") + sigabbrev_np(signalNumber)
				+ " during the trial of a new mode";
		default:
			return "the program ended during the trial of a new mode";
	}
}

// Ends as the signal asked, so that whoever sent it sees the guard killed by it.
[[noreturn]] void end_by(int signalNumber)
{
	signal(signalNumber, SIG_DFL);
	sigset_t only;
	sigemptyset(&only);
	sigaddset(&only, signalNumber);
	sigprocmask(SIG_UNBLOCK, &only, nullptr);
	raise(signalNumber);
	_exit(128 + signalNumber);
}

}  // namespace

int main(int argc, char** argv)
{
	// The program's standard error may be a pipe nobody reads once it is gone.
	signal(SIGPIPE, SIG_IGN);

	Options options;
	std::string problem;
	if (!parse_options(argc, argv, &options, &problem))
		return usage(problem.c_str());

	// Before anything else, so that a signal sent once the program knows of the guard is never
	// the default, fatal one.
	const int signals = watch_ending_signals();
	if (signals < 0)
		fprintf(stderr, "%s: cannot watch for signals: %s\n", kName, strerror(errno));

	// The guard reads no keys: without the keyboard extension, opening the display takes two
	// round trips fewer, and the program waits for the guard to be ready before every trial.
	XkbIgnoreExtension(True);
	// Ready once the server is known to take a connection: that is all a restore needs of it in
	// advance. The restore opens its own when it comes, so that it does not depend on one that
	// waited through the whole trial (and may have been cut meanwhile); most trials end without.
	std::string error;
	if (kit::X11Connection::Open(options.display.c_str(), &error) == nullptr) {
		fprintf(stderr, "%s: %s\n", kName, error.c_str());
		return 1;
	}
	const int line = kit::TrialGuard::kLineFd;
	if (write(line, &kit::TrialGuard::kReadyByte, 1) != 1) {
		fprintf(stderr, "%s: no program to guard (descriptor %d: %s)\n", kName, line,
			strerror(errno));
		return 2;
	}

	int signalNumber = 0;
	Ending ending = watch(line, signals, options.limitMs, &signalNumber);
	if (ending == Ending::Released)
		return 0;

	std::unique_ptr<kit::X11Connection> connection =
		kit::X11Connection::Open(options.display.c_str(), &error);
	status_t status = B_ERROR;
	if (connection != nullptr) {
		kit::RandRScreen screen(*connection);
		screen.UseOutput(options.output);
		status = screen.SetMode(options.previous);
		error = screen.LastError();
	}
	const std::string why = why_it_ends(ending, signalNumber);
	if (status != B_OK) {
		fprintf(stderr, "%s: %s, and the previous mode could not be put back: %s\n", kName,
			why.c_str(), error.c_str());
	} else {
		fprintf(stderr, "%s: %s; the previous mode is back (%ux%u)\n", kName, why.c_str(),
			options.previous.h_display, options.previous.v_display);
	}
	if (ending == Ending::Signalled)
		end_by(signalNumber);
	return status == B_OK ? 0 : 1;
}
