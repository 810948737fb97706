// try: a mode put on the screen in the same guarded trial as the window's Apply, with the
// question asked on the terminal instead of in a window. The mode stays only when the answer
// is "y"; no answer in time, any other answer, a closed terminal or an ending signal put the
// previous mode back, and should this process be killed outright, the trial's guard does.
#include "Commands.h"

#include "ModeLine.h"
#include "TerminalQuestion.h"

#include <PastedModeLine.h>
#include <Screen.h>
#include <ScreenDriver.h>
#include <x11/RandRDriver.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kDefaultSeconds = 6;
// The guard puts the previous mode back by itself once a trial runs this long; the question
// must end well before.
constexpr int kMaxSeconds = 20;
static_assert(kMaxSeconds * 1'000'000 + 10'000'000 <= kit::RandRDriver::kTrialLimit);

struct TryRequest {
	std::string modeLine;
	std::string output;
	int seconds = kDefaultSeconds;
	bool keepForLogin = false;
	bool yes = false;
};

// The options where they stand, every other word part of the mode line, which may hold words
// that start with '-' ("-HSync").
std::optional<TryRequest> parse_request(const Arguments& arguments, std::string* error)
{
	TryRequest request;
	for (size_t i = 0; i < arguments.size(); i++) {
		const std::string& word = arguments[i];
		if (word == "--output" || word == "--seconds") {
			if (i + 1 == arguments.size()) {
				*error = word + " needs a value";
				return std::nullopt;
			}
			const std::string& value = arguments[++i];
			if (word == "--output") {
				request.output = value;
				continue;
			}
			const char* end = value.data() + value.size();
			auto [stop, failed] = std::from_chars(value.data(), end, request.seconds);
			if (failed != std::errc() || stop != end || request.seconds < 1
				|| request.seconds > kMaxSeconds) {
				*error = "--seconds takes a whole number from 1 to " + std::to_string(kMaxSeconds)
					+ ", not \"" + value + "\"";
				return std::nullopt;
			}
		} else if (word == "--keep-for-login") {
			request.keepForLogin = true;
		} else if (word == "--yes") {
			request.yes = true;
		} else {
			request.modeLine += (request.modeLine.empty() ? "" : " ") + word;
		}
	}
	if (request.modeLine.empty()) {
		*error = "try takes a mode line";
		return std::nullopt;
	}
	return request;
}

// The signals that end a terminal's job (Ctrl-C, a closed terminal, a kill) reach the question
// through this pipe, so that the trial is ended in order before the process goes.
int gSignalPipe[2] = {-1, -1};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void note_signal(int signal)
{
	const unsigned char byte = static_cast<unsigned char>(signal);
	[[maybe_unused]] ssize_t written = write(gSignalPipe[1], &byte, 1);
}

bool catch_ending_signals()
{
	if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
		return false;
	struct sigaction action = {};
	action.sa_handler = note_signal;
	sigemptyset(&action.sa_mask);
	for (int signal : kEndingSignals)
		sigaction(signal, &action, nullptr);
	return true;
}

// Ends the process as the signal that asked for it would have.
[[noreturn]] void end_by(int signal)
{
	std::signal(signal, SIG_DFL);
	raise(signal);
	_exit(128 + signal);
}

}  // namespace

int try_mode(const Arguments& arguments)
{
	std::string error;
	const std::optional<TryRequest> request = parse_request(arguments, &error);
	if (!request)
		return usage_error(error);
	const kit::pasted_mode_line line = kit::parse_pasted_mode_line(request->modeLine);
	if (line.status != B_OK)
		return usage_error("this mode line cannot be tried: " + line.refusal);

	// The question needs a person to answer it; only --yes keeps the mode without one.
	int terminal = -1;
	if (!request->yes) {
		terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
		if (terminal < 0)
			return usage_error("there is no terminal to ask on whether to keep the mode; "
							   "--yes keeps it without asking");
	}

	kit::ScreenDriver& driver = kit::screen_driver();
	if (!request->output.empty()) {
		auto* randr = dynamic_cast<kit::RandRDriver*>(&driver);
		if (randr == nullptr)
			return usage_error("--output works on the real X screen only, not on the "
				+ std::string(driver.Name()) + " screen");
		if (randr->ChooseOutput(request->output, &error) != B_OK)
			return failure(error);
	}

	display_mode mode;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		if (screen.GetMode(&mode) != B_OK)
			return failure("the screen cannot be read");
	}
	mode.timing = line.timing;
	mode.virtual_width = line.timing.h_display;
	mode.virtual_height = line.timing.v_display;

	if (!catch_ending_signals())
		return failure("cannot watch for signals");
	BScreenTrial trial;
	if (trial.InitCheck() != B_OK)
		return failure(std::string("the mode cannot be tried: ") + trial.RefusalReason());
	if (trial.SetMode(&mode, request->keepForLogin) != B_OK)
		return failure("the screen refused " + format_mode_line(mode) + ": "
			+ trial.RefusalReason());
	printf("showing %s %s\n", format_mode_line(mode).c_str(),
		format_timing_rates(mode.timing).c_str());
	fflush(stdout);

	Answer answer;
	if (!request->yes) {
		answer = ask_to_keep(terminal, gSignalPipe[0], request->seconds);
	} else if (const int signal = pending_signal(gSignalPipe[0])) {
		answer = {AnswerKind::kSignal, signal};
	} else {
		answer = {AnswerKind::kKeep, 0};
	}
	if (answer.kind == AnswerKind::kKeep) {
		trial.Keep();
		printf("kept\n");
		return 0;
	}
	trial.Revert();
	if (answer.kind == AnswerKind::kSignal)
		end_by(answer.signal);
	return failure(answer.kind == AnswerKind::kTimeout
			? "no answer in time: the previous mode is back"
			: answer.kind == AnswerKind::kClosed ? "the terminal closed: the previous mode is back"
												 : "not kept: the previous mode is back");
}
