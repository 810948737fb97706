// bench_catalogue: how the rebuild of the catalogue and the Video Mode menu grows with the number
// of stored modes. Each run reads a mode list file of 10^2 to 10^6 modes with load_modes and
// refills the menu of a real main window (insert_video_modes), on the headless display and the
// virtual screen, in private directories. Prints its rows of the benchmark table: nanoseconds
// per stored mode for each size and the growth of the whole rebuild per decade (10 when linear),
// and the peak resident size each stored mode adds to a program that starts with the list.
//
// Google Benchmark's own options (--benchmark_min_time=...) are accepted.
#include "app/TApplication.h"
#include "app/TWindow.h"
#include "catalogue/VideoMode.h"

#include <Table.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kTargetNsPerMode = 300;
constexpr double kTargetBytesPerMode = 120;
// From 10^3: below it the growth hides in pages the heap has touched already.
constexpr int64_t kMemorySizes[] = {1000, 10000, 100000, 1000000};

std::string gSettingsPath;

// Private settings and runtime directories, the headless display and the virtual screen; before
// any kit call, since the kit reads them once.
void install_scratch_environment()
{
	char pattern[] = "/tmp/scanwright-bench-catalogue-XXXXXX";
	if (mkdtemp(pattern) == nullptr) {
		std::perror("mkdtemp");
		std::exit(1);
	}
	const std::string directory = pattern;
	std::filesystem::create_directories(directory + "/home/.config");
	std::filesystem::create_directories(directory + "/run");
	std::filesystem::permissions(directory + "/run", std::filesystem::perms::owner_all);
	setenv("HOME", (directory + "/home").c_str(), 1);
	setenv("XDG_CONFIG_HOME", (directory + "/home/.config").c_str(), 1);
	setenv("XDG_RUNTIME_DIR", (directory + "/run").c_str(), 1);
	setenv("SCANWRIGHT_DISPLAY", "headless", 1);
	setenv("SCANWRIGHT_SCREEN", "virtual", 1);
	unsetenv("SCANWRIGHT_WORKSPACES");
	gSettingsPath = directory + "/home/.config/Scanwright_settings";
	settings = gSettingsPath.data();
	std::atexit([] {
		std::error_code ignored;
		std::filesystem::remove_all(std::filesystem::path(gSettingsPath)
										.parent_path()
										.parent_path()
										.parent_path(),
			ignored);
	});
}

// `count` distinct modes as Save and the rewrite leave them: names of up to 15 characters,
// every line in the rewritten form.
void write_mode_list(int64_t count)
{
	std::ofstream file(gSettingsPath, std::ios::trunc);
	for (int64_t i = 0; i < count; i++) {
		const int width = 320 + static_cast<int>(i % 2000);
		const int height = 200 + static_cast<int>(i / 2000 % 1000);
		const int refresh = 50 + static_cast<int>(i % 50);
		char line[128];
		std::snprintf(line, sizeof line, "%dx%dx%dHz\t%.3f\t%d %d %d %d\t\t%d %d %d %d\n", width,
			height, refresh, 25.175 + static_cast<double>(i % 1000) / 8, width, 48, 16, width + 160,
			height, 33, 10, height + 45);
		file << line;
	}
}

void CatalogueRebuild(benchmark::State& state)
{
	const int64_t stored = state.range(0);
	write_mode_list(stored);
	// The window is built once, as the program builds it; each iteration is one rebuild as
	// Save, Delete and a kept Apply make it.
	TWindow* window = new TWindow(_window_size);
	if (video_modes != stored + 9)
		state.SkipWithError("the mode list file was not read whole");
	for (auto _ : state)
		window->insert_video_modes();
	state.counters["modes"] = static_cast<double>(stored);
	window->Lock();
	window->Quit();
}

// The peak resident size, in KiB, of a process that builds the main window over a list of
// `count` modes, as the program does at its start. Each size gets a process of its own, forked
// before this one has used the kit, since the peak of a process never goes down.
std::optional<long> peak_resident_kib(int64_t count)
{
	write_mode_list(count);
	int report[2];
	if (pipe(report) != 0)
		return std::nullopt;
	const pid_t child = fork();
	if (child == 0) {
		close(report[0]);
		new TWindow(_window_size);
		long peak = -1;
		std::ifstream status("/proc/self/status");
		std::string field;
		while (status >> field) {
			if (field == "VmHWM:") {
				status >> peak;
				break;
			}
		}
		const bool whole = video_modes == count + 9;
		const long sent = whole ? peak : -1;
		_exit(write(report[1], &sent, sizeof sent) == sizeof sent ? 0 : 1);
	}
	close(report[1]);
	long peak = -1;
	const bool read_whole = child > 0 && read(report[0], &peak, sizeof peak) == sizeof peak;
	close(report[0]);
	if (child > 0)
		waitpid(child, nullptr, 0);
	if (!read_whole || peak < 0)
		return std::nullopt;
	return peak;
}

BENCHMARK(CatalogueRebuild)
	->RangeMultiplier(10)
	->Range(100, 1000000)
	->Unit(benchmark::kMillisecond);

// Keeps each size's time per rebuild, in ns, instead of printing Google Benchmark's own table.
class Collector : public benchmark::BenchmarkReporter {
public:
	bool ReportContext(const Context&) override { return true; }
	void ReportRuns(const std::vector<Run>& runs) override
	{
		for (const Run& run : runs) {
			if (run.error_occurred) {
				fError = run.error_message;
				continue;
			}
			const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
			const auto modes = run.counters.find("modes");
			if (modes != run.counters.end())
				fNsPerRebuild[static_cast<int64_t>(modes->second.value)] = run.GetAdjustedRealTime()
					/ unit * 1e9;
		}
	}

	std::map<int64_t, double> fNsPerRebuild;
	std::string fError;
};

}  // namespace

int main(int argc, char** argv)
{
	install_scratch_environment();
	std::map<int64_t, long> peakKiB;
	for (int64_t count : kMemorySizes) {
		const std::optional<long> peak = peak_resident_kib(count);
		if (!peak) {
			std::fprintf(stderr, "bench_catalogue: the window over %lld modes did not start\n",
				static_cast<long long>(count));
			return 1;
		}
		peakKiB[count] = *peak;
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 2;
	Collector collector;
	benchmark::RunSpecifiedBenchmarks(&collector);
	benchmark::Shutdown();
	if (!collector.fError.empty()) {
		std::fprintf(stderr, "bench_catalogue: %s\n", collector.fError.c_str());
		return 1;
	}

	std::vector<TableRow> rows;
	double previous = 0;
	for (const auto& [modes, ns] : collector.fNsPerRebuild) {
		const double perMode = ns / static_cast<double>(modes);
		const std::string size = "10^"
			+ std::to_string(static_cast<int>(std::lround(std::log10(static_cast<double>(modes)))));
		rows.push_back({"catalogue rebuild, " + size + " stored modes", "ns/mode", perMode,
			std::nullopt, "", "<= 300 ns/mode", perMode <= kTargetNsPerMode});
		if (previous > 0)
			rows.push_back({"  growth of the rebuild, to " + size, "x", ns / previous, std::nullopt,
				"", "linear: 10", std::nullopt});
		previous = ns;
	}
	// What each stored mode adds to the peak: the growth from the size a decade below, so that
	// the fixed part of the program's size, and its page-sized jitter, leave the figure alone.
	const std::pair<const int64_t, long>* below = nullptr;
	for (const auto& entry : peakKiB) {
		if (below != nullptr) {
			const auto& [modes, kib] = entry;
			const double perMode = static_cast<double>(kib - below->second) * 1024
				/ static_cast<double>(modes - below->first);
			const std::string size = "10^"
				+ std::to_string(static_cast<
					int>(std::lround(std::log10(static_cast<double>(modes)))));
			const bool targeted = modes == 1000000;
			rows.push_back({"peak resident size per stored mode, to " + size, "B/mode", perMode,
				std::nullopt, "", targeted ? "<= 120 B/mode" : "",
				targeted ? std::optional<bool>(perMode <= kTargetBytesPerMode) : std::nullopt});
		}
		below = &entry;
	}
	print_rows(rows);
	return 0;
}
