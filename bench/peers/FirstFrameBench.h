// Time to first frame and peak resident size: each program started afresh, alternately, until
// its main window is mapped and drawn.
#pragma once

#include "Programs.h"
#include "XWatch.h"

#include <string>
#include <vector>

struct FirstFrameFigures {
	// From the moment before the program was spawned.
	std::vector<double> mappedMs;
	std::vector<double> firstDrawingMs;
	// The last drawing of the first burst: the first frame complete.
	std::vector<double> drawnMs;
	std::vector<double> peakResidentMiB;
	// Once the program has finished starting.
	std::vector<double> proportionalSetMiB;
};

// `runs` starts of each, in the order ours, peer, peer, ours, ours, peer, ... so that neither
// always comes first. False, with the reason in `error`, when a window does not appear.
bool measure_first_frames(XWatch& watch, const BenchEnvironment& environment,
	const ProgramUnderTest& ours, const ProgramUnderTest& peer, int runs,
	FirstFrameFigures* oursFigures, FirstFrameFigures* peerFigures, std::string* error);
