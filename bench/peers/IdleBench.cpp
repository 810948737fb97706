/*
 * Starts one program, waits for its window to finish drawing and for the display to fall quiet,
 * then divides the growth of its voluntary switch count over a sleep by the time that really
 * passed.
 */
#include "IdleBench.h"

#include "BenchProcess.h"
#include "Clock.h"

#include <unistd.h>

namespace {

constexpr int kSettleMs = 1000;

}  // namespace

std::optional<double> idle_wakeups_per_second(XWatch& watch, const BenchEnvironment& environment,
	const ProgramUnderTest& program, int seconds, std::string* error)
{
	BenchProcess process(program.argv, environment.variables, environment.logPath);
	if (!watch.WaitShown(program.title, process.StartNs(), 100, 20000)) {
		*error = program.name + " showed no window";
		return std::nullopt;
	}
	// Gives start-up work a quiet second to end, within five, before counting.
	watch.Settle(kSettleMs, kSettleMs * 5);
	const int64_t before = process.VoluntarySwitches();
	const int64_t start = now_ns();
	sleep(static_cast<unsigned>(seconds));
	const int64_t after = process.VoluntarySwitches();
	const double elapsed = static_cast<double>(now_ns() - start) / 1e9;
	process.Stop();
	watch.Settle(20, 1000);
	return static_cast<double>(after - before) / elapsed;
}
