/*
 * Asks whether to keep a mode and turns what happens first into an Answer: a typed line, the end
 * of the countdown, a closed terminal or a caught signal. ask_to_keep waits on the terminal and
 * the signal pipe together, redrawing the prompt at each full second. Signals are taken only
 * through pending_signal, which the loop calls before every wait.
 */
#include "TerminalQuestion.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void say(int terminal, const std::string& text)
{
	size_t done = 0;
	while (done < text.size()) {
		ssize_t written = write(terminal, text.data() + done, text.size() - done);
		if (written < 0 && errno == EINTR)
			continue;
		// A terminal that cannot be written to any more is noticed by the read.
		if (written <= 0)
			return;
		done += static_cast<size_t>(written);
	}
}

std::string prompt(int remaining)
{
	return "\rKeep this mode? [y/N] (reverting in " + std::to_string(remaining) + " s) ";
}

// All white space is dropped and case ignored, so " Y\r" counts as yes, while an empty line does
// not.
bool is_yes(std::string line)
{
	std::string word;
	for (char c : line) {
		if (!std::isspace(static_cast<unsigned char>(c)))
			word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	return word == "y" || word == "yes";
}

}  // namespace

// Returns at once only if the descriptor is non-blocking; an empty pipe then fails the read and
// gives 0.
int pending_signal(int signals)
{
	unsigned char byte = 0;
	ssize_t got;
	do {
		got = read(signals, &byte, 1);
	} while (got < 0 && errno == EINTR);
	return got == 1 ? byte : 0;
}

Answer ask_to_keep(int terminal, int signals, int seconds)
{
	const Clock::time_point start = Clock::now();
	int remaining = seconds;
	say(terminal, prompt(remaining));
	std::string line;
	for (;;) {
		if (const int signal = pending_signal(signals))
			return {AnswerKind::kSignal, signal};
		// Ticks are counted from the start, so delays do not add up: of 6 seconds, with 4
		// remaining, the next tick is start + 3 s.
		const Clock::time_point tick = start + std::chrono::seconds(seconds - remaining + 1);
		// Rounded up, since rounding down would wake poll just before the tick and spin on zero
		// waits.
		const auto wait = std::chrono::ceil<std::chrono::milliseconds>(tick - Clock::now());
		pollfd watched[] = {{terminal, POLLIN, 0}, {signals, POLLIN, 0}};
		const int ready = poll(watched, 2, static_cast<int>(std::max<int64_t>(0, wait.count())));
		if (ready < 0 && errno != EINTR)
			return {AnswerKind::kClosed, 0};
		if (ready <= 0) {
			if (Clock::now() < tick)
				continue;
			if (--remaining == 0) {
				say(terminal, "\n");
				return {AnswerKind::kTimeout, 0};
			}
			say(terminal, prompt(remaining));
			continue;
		}
		// A signal goes before an answer that arrived with it; the top of the loop reads it.
		if (watched[1].revents != 0)
			continue;
		if ((watched[0].revents & POLLIN) == 0)
			return {AnswerKind::kClosed, 0};
		char buffer[256];
		const ssize_t got = read(terminal, buffer, sizeof buffer);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			return {AnswerKind::kClosed, 0};
		// Input without a newline is kept until a later read completes the line.
		line.append(buffer, static_cast<size_t>(got));
		const size_t end = line.find('\n');
		if (end != std::string::npos)
			return {is_yes(line.substr(0, end)) ? AnswerKind::kKeep : AnswerKind::kRevert, 0};
	}
}
