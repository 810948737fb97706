// Sets the mode in a trial, as Apply does, and keeps it only when the person at the terminal
// answers "y" before the countdown ends. A trial on the real screen is watched by the guard,
// which puts the old mode back should this command be killed; an interrupt, a termination or
// the terminal going away end the question as Revert does.
#include "TryMode.h"

#include "ModeLine.h"

#include <PastedModeLine.h>
#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/RandRDriver.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr long kDefaultSeconds = 6;
constexpr long kMaxSeconds = 3600;

// Set by the handler and read by ask and try_mode; volatile sig_atomic_t is the type a handler may
// portably write.
volatile sig_atomic_t gStopped = 0;

void stop_question(int)
{
	gStopped = 1;
}

struct TryOptions {
	std::string modeLine;
	std::string output;
	long seconds = kDefaultSeconds;
	bool keepForLogin = false;
	bool yes = false;
};

int usage(const std::string& problem)
{
	fprintf(stderr, "scanwright-screen: %s\nTry \"scanwright-screen --help\".\n",
		problem.c_str());
	return kExitUsage;
}

// Options may stand anywhere among the mode line's words. On failure *problem holds the message
// and *options may be partly filled.
bool parse(const std::vector<std::string>& arguments, TryOptions* options, std::string* problem)
{
	for (size_t i = 0; i < arguments.size(); i++) {
		const std::string& argument = arguments[i];
		if (argument == "--keep-for-login") {
			options->keepForLogin = true;
		} else if (argument == "--yes") {
			options->yes = true;
		} else if (argument == "--output" || argument == "--seconds") {
			if (i + 1 >= arguments.size()) {
				*problem = "missing value after " + argument;
				return false;
			}
			const std::string& value = arguments[++i];
			if (argument == "--output") {
				options->output = value;
				continue;
			}
			char* end = nullptr;
			// strtol reports overflow through errno but does not clear it on success, so an old
			// error would reject a good number. The end pointer catches the rest: "" has no
			// digits, and "6s" stops at the "s".
			errno = 0;
			options->seconds = strtol(value.c_str(), &end, 10);
			if (errno != 0 || end == value.c_str() || *end != '\0' || options->seconds < 1
				|| options->seconds > kMaxSeconds) {
				*problem = "--seconds takes a whole number from 1 to 3600, not \"" + value + "\"";
				return false;
			}
		} else {
			// Words that are no option are joined by single spaces, so "-HSync" stays in the mode
			// line. A misspelt option lands here too and is left to the mode line parser.
			options->modeLine += (options->modeLine.empty() ? "" : " ") + argument;
		}
	}
	if (options->modeLine.empty()) {
		*problem = "try needs a mode line";
		return false;
	}
	return true;
}

enum class Answer { Keep, Revert };

// Asks at the terminal, counting down once a second; anything but "y" or "Y" is Revert.
Answer ask(long seconds)
{
	// With 6 seconds the prompt shows 6 down to 1, each for up to a second, and then the loop
	// falls through to Revert. A caught signal interrupts poll, and the loop condition then sees
	// gStopped.
	for (long left = seconds; left > 0 && !gStopped; left--) {
		printf("\rKeep this mode? [y/N] (reverting in %ld s) ", left);
		// The prompt ends without a newline, so a line-buffered stdout would hold it back.
		fflush(stdout);
		pollfd input{STDIN_FILENO, POLLIN, 0};
		int ready = poll(&input, 1, 1000);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready == 0)
			continue;
		// The terminal echoed the answer and its Enter.
		char line[64];
		// End of input or a failed read counts as no answer and reverts.
		if (fgets(line, sizeof line, stdin) == nullptr)
			break;
		// The second character must end the line, so "yes" reverts, as does an empty line. The
		// '\0' case is a "y" followed by end of input.
		return (line[0] == 'y' || line[0] == 'Y') && (line[1] == '\n' || line[1] == '\0')
			? Answer::Keep : Answer::Revert;
	}
	printf("\n");
	return Answer::Revert;
}

}  // namespace

// The arguments, the mode line and the terminal are checked before a trial is begun, so a wrong
// call ends without changing the mode.
int try_mode(const std::vector<std::string>& arguments)
{
	TryOptions options;
	std::string problem;
	if (!parse(arguments, &options, &problem))
		return usage(problem);
	kit::pasted_mode_line pasted = kit::parse_pasted_mode_line(options.modeLine);
	if (pasted.status != B_OK)
		return usage("not a mode line: " + pasted.refusal);
	// The question is printed on stdout and answered on stdin, so both must be terminals.
	const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
	if (!terminal && !options.yes) {
		fprintf(stderr, "scanwright-screen: no terminal to ask whether to keep the mode; give "
			"--yes to keep it without asking\n");
		return kExitFailure;
	}
	if (!options.output.empty()) {
		// The cast gives null when the screen is driven by anything but RandR, which has no output
		// to choose by name.
		auto* randr = dynamic_cast<kit::RandRDriver*>(&kit::screen_driver());
		if (randr == nullptr) {
			fprintf(stderr, "scanwright-screen: --output needs the real X screen, which can set "
				"modes\n");
			return kExitFailure;
		}
		std::string reason;
		if (randr->ChooseOutput(options.output, &reason) != B_OK) {
			fprintf(stderr, "scanwright-screen: %s\n", reason.c_str());
			return kExitFailure;
		}
	}

	// Installed before the mode is set: from here these signals only set gStopped, so the process
	// lives on to revert the trial. Without SA_RESTART, a read blocked in fgets is interrupted
	// too.
	struct sigaction action {};
	action.sa_handler = stop_question;
	sigemptyset(&action.sa_mask);
	for (int signal : {SIGINT, SIGTERM, SIGHUP})
		sigaction(signal, &action, nullptr);

	BScreenTrial trial;
	if (trial.InitCheck() != B_OK) {
		fprintf(stderr, "scanwright-screen: %s\n", trial.RefusalReason());
		return kExitFailure;
	}
	display_mode mode;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		if (screen.GetMode(&mode) != B_OK) {
			fprintf(stderr, "scanwright-screen: the screen cannot be read\n");
			return kExitFailure;
		}
	}
	// Only the timing and the virtual size are replaced; the colour space and other fields stay as
	// read from the current screen.
	mode.timing = pasted.timing;
	mode.virtual_width = pasted.timing.h_display;
	mode.virtual_height = pasted.timing.v_display;
	if (trial.SetMode(&mode, options.keepForLogin) != B_OK) {
		fprintf(stderr, "scanwright-screen: this mode cannot be shown: %s\n",
			trial.RefusalReason());
		return kExitFailure;
	}

	const Answer answer = options.yes ? Answer::Keep : ask(options.seconds);
	// gStopped is checked again because a signal may come after a "y", or with --yes, where
	// nothing is asked; either way the mode is reverted.
	if (answer == Answer::Keep && !gStopped) {
		trial.Keep();
		printf("kept %s\n", format_mode_line(mode).c_str());
	} else {
		trial.Revert();
		printf("reverted to the mode from before\n");
	}
	return 0;
}
