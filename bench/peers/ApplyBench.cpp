/*
 * Times the program's Apply against xrandr commands that set the same timings on the same X
 * server. The screen's mode is read first, since its timings feed the xrandr commands and its id
 * is what they go back to. One program process then serves the whole measurement: its clock field
 * is edited once, and the runs alternate which side goes first. Settling after each turn keeps one
 * side's redrawing out of the other's time. A last Apply is left unanswered to measure what the
 * waiting question costs.
 */
#include "ApplyBench.h"

#include "BenchProcess.h"
#include "Clock.h"
#include "ScanwrightWindow.h"

#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <cstdio>
#include <optional>

namespace {

// Both set the screen's own timings with another clock, so that every run is a real switch.
constexpr double kClockMHz = 65.0;
constexpr const char* kClockText = "65.000";
constexpr const char* kXrandrModeName = "scanwright-bench";
constexpr int kCommandTimeoutMs = 10000;
constexpr int kQuestionTimeoutMs = 20000;

struct ScreenMode {
	std::string output;
	// The mode in force, to go back to, by its id ("0x4c").
	std::string modeId;
	XRRModeInfo info{};
};

// Takes the primary output, or with no primary the first one that has a CRTC and a known mode, and
// looks that CRTC's mode id up in the server's mode list. Gives none when the display does not
// open or no such output is found.
std::optional<ScreenMode> current_mode(const std::string& display)
{
	Display* connection = XOpenDisplay(display.c_str());
	if (connection == nullptr)
		return std::nullopt;
	std::optional<ScreenMode> found;
	const Window root = DefaultRootWindow(connection);
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(connection, root);
	RROutput primary = XRRGetOutputPrimary(connection, root);
	for (int i = 0; resources != nullptr && i < resources->noutput && !found; i++) {
		const RROutput output = resources->outputs[i];
		if (primary != None && output != primary)
			continue;
		XRROutputInfo* info = XRRGetOutputInfo(connection, resources, output);
		if (info != nullptr && info->crtc != None) {
			XRRCrtcInfo* crtc = XRRGetCrtcInfo(connection, resources, info->crtc);
			for (int m = 0; crtc != nullptr && m < resources->nmode; m++) {
				if (resources->modes[m].id == crtc->mode) {
					char id[32];
					std::snprintf(id, sizeof id, "0x%lx", crtc->mode);
					// The name becomes a string and the timings are copied by value, so both
					// outlive the frees below.
					found = ScreenMode{info->name, id, resources->modes[m]};
				}
			}
			if (crtc != nullptr)
				XRRFreeCrtcInfo(crtc);
		}
		if (info != nullptr)
			XRRFreeOutputInfo(info);
	}
	if (resources != nullptr)
		XRRFreeScreenResources(resources);
	XCloseDisplay(connection);
	return found;
}

// Succeeds only on exit status 0. A command that did not start or ran past the timeout gives none
// from Wait(), which does not compare equal to 0 either.
bool run_xrandr(const BenchEnvironment& environment, std::vector<std::string> arguments)
{
	arguments.insert(arguments.begin(), "xrandr");
	BenchProcess command(arguments, environment.variables, environment.logPath);
	return command.Wait(kCommandTimeoutMs) == 0;
}

// The three commands a person types to set the mode; their time in ms, or none when one fails.
std::optional<double> xrandr_set(const BenchEnvironment& environment, const ScreenMode& screen)
{
	const XRRModeInfo& m = screen.info;
	char clock[32];
	std::snprintf(clock, sizeof clock, "%.3f", kClockMHz);
	std::vector<std::string> newmode = {"--newmode", kXrandrModeName, clock};
	// The order --newmode expects: the horizontal size, sync start, sync end and total, then the
	// same four vertically.
	for (unsigned value :
		{m.width, m.hSyncStart, m.hSyncEnd, m.hTotal, m.height, m.vSyncStart, m.vSyncEnd, m.vTotal})
		newmode.push_back(std::to_string(value));
	newmode.push_back(m.modeFlags & RR_HSyncNegative ? "-hsync" : "+hsync");
	newmode.push_back(m.modeFlags & RR_VSyncNegative ? "-vsync" : "+vsync");

	const int64_t start = now_ns();
	if (!run_xrandr(environment, newmode)
		|| !run_xrandr(environment, {"--addmode", screen.output, kXrandrModeName})
		|| !run_xrandr(environment, {"--output", screen.output, "--mode", kXrandrModeName}))
		return std::nullopt;
	// The time is taken here, so that putting the old mode back is not part of the figure.
	const double took = static_cast<double>(now_ns() - start) / kNsPerMs;

	// Undone in reverse: leave the mode, detach it from the output, then destroy it. The next
	// run's --newmode needs the name free again.
	if (!run_xrandr(environment, {"--output", screen.output, "--mode", screen.modeId})
		|| !run_xrandr(environment, {"--delmode", screen.output, kXrandrModeName})
		|| !run_xrandr(environment, {"--rmmode", kXrandrModeName}))
		return std::nullopt;
	return took;
}

}  // namespace

bool measure_apply(XWatch& watch, const BenchEnvironment& environment,
	const ProgramUnderTest& scanwright, const std::string& display, int runs, ApplyFigures* figures,
	std::string* error)
{
	const std::optional<ScreenMode> screen = current_mode(display);
	if (!screen) {
		*error = "cannot read the screen's mode through RandR";
		return false;
	}

	BenchProcess process(scanwright.argv, environment.variables, environment.logPath);
	const std::optional<XWatch::Shown> shown = watch.WaitShown(scanwright.title, process.StartNs(),
		100, 20000);
	if (!shown) {
		*error = "scanwright showed no window";
		return false;
	}
	const Window window = shown->window;
	watch.Click(window, scanwright_window::kClockField.x, scanwright_window::kClockField.y);
	// End and then Shift+Home select the whole field, so the typed clock replaces the old text
	// instead of being added to it.
	watch.Key(XK_End);
	watch.Key(XK_Home, XWatch::Modifier::kShift);
	watch.Type(kClockText);
	watch.Settle(100, 2000);

	// Apply, then the question shown; `revert` answers it at once, otherwise it times out.
	auto apply = [&](bool revert, XWatch::Shown* question) {
		const int64_t clicked = watch.Click(window, scanwright_window::kApplyButton.x,
			scanwright_window::kApplyButton.y);
		const std::optional<XWatch::Shown> asked =
			watch.WaitShown(scanwright_window::kQuestionTitle, clicked, 30, kQuestionTimeoutMs);
		if (!asked) {
			*error = "Apply showed no question";
			return false;
		}
		*question = *asked;
		// Both figures count from the click: a first drawing 12 ms after it and a complete one 20
		// ms after it add 12 and 20.
		figures->questionShownMs.push_back(static_cast<double>(asked->firstDamageNs - clicked)
			/ kNsPerMs);
		figures->questionDrawnMs.push_back(static_cast<double>(asked->drawnNs - clicked)
			/ kNsPerMs);
		if (revert)
			watch.Click(asked->window, scanwright_window::kRevertButton.x,
				scanwright_window::kRevertButton.y);
		// Waited for in both cases, whether the click on the revert button closes the question or
		// it times out, so that the next turn does not start with a question still open.
		if (!watch.WaitGone(asked->window, kQuestionTimeoutMs)) {
			*error = "the question did not go";
			return false;
		}
		return true;
	};

	for (int i = 0; i < runs; i++) {
		// Even runs start with our program and odd ones with xrandr: ours, xrandr, then xrandr,
		// ours. A lasting effect of one side on the next is then shared between them.
		const bool oursFirst = i % 2 == 0;
		for (int turn = 0; turn < 2; turn++) {
			XWatch::Shown question;
			if ((turn == 0) == oursFirst) {
				if (!apply(true, &question))
					return false;
				// The old mode back and the main window drawn again.
				watch.Settle(300, 5000);
			} else {
				const std::optional<double> took = xrandr_set(environment, *screen);
				if (!took) {
					*error = "xrandr could not set the mode (see " + environment.logPath + ")";
					return false;
				}
				figures->xrandrMs.push_back(*took);
				watch.Settle(300, 5000);
			}
		}
	}

	// The question left to wait its six seconds out: the program's CPU time and wake-ups from
	// the click until the question goes by itself.
	const int64_t cpuBefore = process.CpuNs();
	const int64_t switchesBefore = process.VoluntarySwitches();
	XWatch::Shown question;
	if (!apply(false, &question))
		return false;
	// Read before Stop(), because both counters come from the live process's /proc entries.
	const int64_t cpuAfter = process.CpuNs();
	const int64_t switchesAfter = process.VoluntarySwitches();
	// Counted from the mapping of the question, not from the click. With 6 seconds and 12
	// switches, the rate below is 2 per second.
	figures->questionSeconds = static_cast<double>(now_ns() - question.mappedNs) / 1e9;
	// apply() has added this unanswered question's times as well; taking them off leaves one entry
	// per run in each list.
	figures->questionShownMs.pop_back();
	figures->questionDrawnMs.pop_back();
	figures->questionCpuMs = static_cast<double>(cpuAfter - cpuBefore) / kNsPerMs;
	figures->questionWakeupsPerSecond = static_cast<double>(switchesAfter - switchesBefore)
		/ figures->questionSeconds;
	process.Stop();
	watch.Settle(20, 1000);
	return true;
}
