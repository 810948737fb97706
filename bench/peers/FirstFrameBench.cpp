/*
 * Starts two programs by turns, a new process for each measurement, and adds the times and memory
 * sizes of each start to that program's figures. Each process is stopped before the next starts,
 * so the two do not run side by side.
 */
#include "FirstFrameBench.h"

#include "BenchProcess.h"
#include "Clock.h"

namespace {

// The first frame is complete when nothing has been drawn for this long.
constexpr int kFrameQuietMs = 200;
constexpr int kShowTimeoutMs = 20000;
// Time after the first frame for the program to finish starting before its peak size is read.
constexpr int kSettleMs = 200;

bool measure_once(XWatch& watch, const BenchEnvironment& environment,
	const ProgramUnderTest& program, FirstFrameFigures* figures, std::string* error)
{
	BenchProcess process(program.argv, environment.variables, environment.logPath);
	if (!process.Started()) {
		*error = "cannot start " + program.argv[0];
		return false;
	}
	const std::optional<XWatch::Shown> shown = watch.WaitShown(program.title, process.StartNs(),
		kFrameQuietMs, kShowTimeoutMs);
	if (!shown) {
		*error = program.name + " showed no window titled \"" + program.title + "\" (see "
			+ environment.logPath + ")";
		return false;
	}
	watch.Settle(kSettleMs, kSettleMs * 5);
	const double start = static_cast<double>(process.StartNs());
	// All three times count from just before the spawn, so loading the program is included.
	figures->mappedMs.push_back((static_cast<double>(shown->mappedNs) - start) / kNsPerMs);
	figures->firstDrawingMs.push_back((static_cast<double>(shown->firstDamageNs) - start)
		/ kNsPerMs);
	figures->drawnMs.push_back((static_cast<double>(shown->drawnNs) - start) / kNsPerMs);
	// Both sizes are read before Stop(), while /proc still has them; one that cannot be read is
	// entered as 0.
	figures->peakResidentMiB.push_back(static_cast<double>(process.PeakResidentKiB().value_or(0))
		/ 1024.0);
	figures->proportionalSetMiB
		.push_back(static_cast<double>(process.ProportionalSetKiB().value_or(0)) / 1024.0);
	process.Stop();
	watch.Settle(20, 1000);
	return true;
}

}  // namespace

bool measure_first_frames(XWatch& watch, const BenchEnvironment& environment,
	const ProgramUnderTest& ours, const ProgramUnderTest& peer, int runs,
	FirstFrameFigures* oursFigures, FirstFrameFigures* peerFigures, std::string* error)
{
	for (int i = 0; i < runs; i++) {
		const bool oursFirst = i % 2 == 0;
		for (int turn = 0; turn < 2; turn++) {
			// Run 0 has oursFirst true, so turn 0 is ours and turn 1 the peer's; run 1 turns this
			// round.
			const bool isOurs = (turn == 0) == oursFirst;
			// The first failure ends the measurement, with the figures of earlier starts left in
			// place.
			if (!measure_once(watch, environment, isOurs ? ours : peer,
					isOurs ? oursFigures : peerFigures, error))
				return false;
		}
	}
	return true;
}
