/*
 * Types keys one at a time into a field of a running window and times each until its results are
 * drawn. One process serves all keys, so its start is not in the figures.
 */
#include "EditLatencyBench.h"

#include "BenchProcess.h"
#include "Clock.h"
#include "ScanwrightWindow.h"

#include <X11/keysym.h>

namespace {

constexpr int kAnswerTimeoutMs = 5000;

}  // namespace

std::optional<std::vector<double>> edit_latencies(XWatch& watch,
	const BenchEnvironment& environment, const ProgramUnderTest& scanwright, int keys,
	std::string* error)
{
	BenchProcess process(scanwright.argv, environment.variables, environment.logPath);
	const std::optional<XWatch::Shown> shown = watch.WaitShown(scanwright.title, process.StartNs(),
		100, 20000);
	if (!shown) {
		*error = "scanwright showed no window";
		return std::nullopt;
	}
	const Window window = shown->window;
	watch.Click(window, scanwright_window::kSh1Field.x, scanwright_window::kSh1Field.y);
	// Puts the caret behind the last digit, where the loop adds and removes a zero.
	watch.Key(XK_End);
	watch.Settle(100, 2000);

	std::vector<double> latencies;
	for (int i = 0; i < keys; i++) {
		// Even keys type 0 and odd ones erase it, so a field of 48 goes to 480 and back and never
		// grows further.
		const int64_t sent = watch.Key(i % 2 == 0 ? XK_0 : XK_BackSpace);
		const std::optional<int64_t> drawn = watch.WaitDrawn(window, scanwright_window::sinks(),
			sent, kAnswerTimeoutMs);
		if (!drawn) {
			*error = "key " + std::to_string(i)
				+ " typed into SH1 did not redraw the refresh "
				  "rates and the mode line";
			return std::nullopt;
		}
		latencies.push_back(static_cast<double>(*drawn - sent) / kNsPerMs);
		// What the key set in motion is drawn before the next key goes.
		watch.Settle(5, 1000);
	}
	process.Stop();
	watch.Settle(20, 1000);
	return latencies;
}
