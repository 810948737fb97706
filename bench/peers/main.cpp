// bench_peers: Scanwright side by side with the programs a person would use instead, on a private
// Xorg server with the dummy video driver. Prints its rows of the benchmark table.
//
//   bench_peers --scanwright PATH [--runs N] [--keys N] [--apply-runs N] [--idle-seconds N]
#include "ApplyBench.h"
#include "DummyXServer.h"
#include "EditLatencyBench.h"
#include "FirstFrameBench.h"
#include "IdleBench.h"
#include "Programs.h"
#include "ScanwrightWindow.h"
#include "Stats.h"
#include "Table.h"
#include "XWatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Only `scanwright` lacks a default, and an empty one is refused.
struct Options {
	std::string scanwright;
	int runs = 21;
	int keys = 1000;
	int applyRuns = 11;
	int idleSeconds = 5;
};

// Takes name and value pairs; a repeated name keeps its last value. On false, `options` may
// already be partly filled.
bool parse_options(int argc, char** argv, Options* options)
{
	for (int i = 1; i + 1 < argc; i += 2) {
		const std::string name = argv[i];
		const char* value = argv[i + 1];
		if (name == "--scanwright")
			options->scanwright = value;
		else if (name == "--runs")
			options->runs = std::atoi(value);
		else if (name == "--keys")
			options->keys = std::atoi(value);
		else if (name == "--apply-runs")
			options->applyRuns = std::atoi(value);
		else if (name == "--idle-seconds")
			options->idleSeconds = std::atoi(value);
		else
			return false;
	}
	// The loop leaves a last word without a value unread, and the parity test catches it:
	// "--scanwright P --runs" makes argc 4, which is even. Text that is no number becomes 0
	// through atoi and fails the tests above 0.
	return argc % 2 == 1 && !options->scanwright.empty() && options->runs > 0 && options->keys > 0
		&& options->applyRuns > 0 && options->idleSeconds > 0;
}

// A scratch home with its own settings and runtime directories under the server's directory.
BenchEnvironment make_environment(const DummyXServer& server)
{
	const std::string home = server.Directory() + "/home";
	std::filesystem::create_directories(home + "/.config");
	std::filesystem::create_directories(home + "/run");
	// Programs may refuse a runtime directory that others can enter, so the mode is set outright,
	// whatever the umask left.
	std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);
	return {{{"DISPLAY", server.DisplayName()}, {"HOME", home},
				{"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_RUNTIME_DIR", home + "/run"},
				{"SCANWRIGHT_DISPLAY", ""}, {"SCANWRIGHT_SCREEN", ""}},
		server.Directory() + "/programs.log"};
}

// Returns the exit status for a failed measurement, 1, so main can return it directly; wrong usage
// gives 2.
int fail(const std::string& what)
{
	std::fprintf(stderr, "bench_peers: %s\n", what.c_str());
	return 1;
}

}  // namespace

int main(int argc, char** argv)
{
	Options options;
	if (!parse_options(argc, argv, &options)) {
		std::fprintf(stderr,
			"usage: bench_peers --scanwright PATH [--runs N] [--keys N] "
			"[--apply-runs N] [--idle-seconds N]\n");
		return 2;
	}

	// Declared before the watcher and so destroyed after it: the watcher closes its connection
	// while the server object still exists.
	DummyXServer server;
	if (!server.Start())
		return fail(server.Error());
	// Connected before any program starts, since windows made earlier would send it no creation
	// event.
	XWatch watch(server.DisplayName());
	if (!watch.Connected())
		return fail(watch.Error());
	const BenchEnvironment environment = make_environment(server);
	const ProgramUnderTest scanwright{
		"scanwright", {options.scanwright}, scanwright_window::kMainTitle};
	const ProgramUnderTest xvidtune{"xvidtune", {"xvidtune"}, "xvidtune"};

	// The measurements run one after another on the same display and share the watcher. The first
	// failure ends the run before any row is printed.
	std::string error;
	FirstFrameFigures ours, peer;
	if (!measure_first_frames(watch, environment, scanwright, xvidtune, options.runs, &ours, &peer,
			&error))
		return fail(error);
	const std::optional<std::vector<double>> edits = edit_latencies(watch, environment, scanwright,
		options.keys, &error);
	if (!edits)
		return fail(error);
	const std::optional<double> idle = idle_wakeups_per_second(watch, environment, scanwright,
		options.idleSeconds, &error);
	const std::optional<double> idlePeer = idle_wakeups_per_second(watch, environment, xvidtune,
		options.idleSeconds, &error);
	// Both programs have been measured by now; if both failed, `error` holds the peer's reason.
	if (!idle || !idlePeer)
		return fail(error);
	ApplyFigures apply;
	if (!measure_apply(watch, environment, scanwright, server.DisplayName(), options.applyRuns,
			&apply, &error))
		return fail(error);

	// The verdict multiplies rather than divides, so a peer figure of 0 needs no special case:
	// with limit 0.65 and a peer at 10 ms, 6 ms passes and 7 ms does not.
	const auto ratio_row = [](std::string figure, std::string unit, double mine, double theirs,
							   std::string peerName, double limit) {
		char target[32];
		std::snprintf(target, sizeof target, "ratio <= %.2f", limit);
		return TableRow{std::move(figure), std::move(unit), mine, theirs, std::move(peerName),
			target, mine <= limit * theirs};
	};
	// For comparison only: no target text, and no verdict instead of a failed one.
	const auto peer_row = [](std::string figure, std::string unit, double mine, double theirs,
							  std::string peerName) {
		return TableRow{std::move(figure), std::move(unit), mine, theirs, std::move(peerName), "",
			std::nullopt};
	};
	// Taken once because its row needs it twice, as the figure and for the verdict.
	const double p99 = percentile(*edits, 0.99);
	const std::string runs = " (median of " + std::to_string(options.runs) + ")";
	// Both Apply rows are held against the same xrandr median. The idle target can be compared
	// with 0 exactly, because no switches divided by any elapsed time is exactly 0. The seconds of
	// the waiting question are cut to four characters, so 12.5 prints as "12.5" and 5 as "5.00".
	print_rows({
		peer_row("first frame: mapped" + runs, "ms", median(ours.mappedMs), median(peer.mappedMs),
			"xvidtune"),
		peer_row("first frame: first drawing", "ms", median(ours.firstDrawingMs),
			median(peer.firstDrawingMs), "xvidtune"),
		ratio_row("first frame: drawn complete", "ms", median(ours.drawnMs), median(peer.drawnMs),
			"xvidtune", 0.65),
		ratio_row("peak resident size", "MiB", median(ours.peakResidentMiB),
			median(peer.peakResidentMiB), "xvidtune", 1.5),
		peer_row("proportional set size, started", "MiB", median(ours.proportionalSetMiB),
			median(peer.proportionalSetMiB), "xvidtune"),
		{"edit latency p50 (" + std::to_string(options.keys) + " keys)", "ms",
			percentile(*edits, 0.5), std::nullopt, "", "", std::nullopt},
		{"edit latency p99", "ms", p99, std::nullopt, "", "p99 <= 1 ms", p99 <= 1.0},
		ratio_row("Apply to question shown (median of " + std::to_string(options.applyRuns) + ")",
			"ms", median(apply.questionShownMs), median(apply.xrandrMs), "xrandr x3", 0.5),
		ratio_row("Apply to question drawn complete", "ms", median(apply.questionDrawnMs),
			median(apply.xrandrMs), "xrandr x3", 0.5),
		{"idle wake-ups (" + std::to_string(options.idleSeconds) + " s)", "/s", *idle, *idlePeer,
			"xvidtune", "0", *idle == 0},
		{"wake-ups while the question waits", "/s", apply.questionWakeupsPerSecond, std::nullopt,
			"", "", std::nullopt},
		{"CPU while the question waits (" + std::to_string(apply.questionSeconds).substr(0, 4)
				+ " s)",
			"ms", apply.questionCpuMs, std::nullopt, "", "", std::nullopt},
	});
	// Success means that everything was measured. A missed target shows in its row's verdict and
	// leaves the exit status at 0.
	return 0;
}
