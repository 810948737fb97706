// Apply: a click on Scanwright's "Apply" until the question "Do you wish to keep these
// settings?" is shown, against the three xrandr commands that set the same mode (--newmode,
// --addmode, --output --mode), in alternate runs, each followed by putting the old mode back.
// Then the cost of the question itself: the CPU time and wake-ups of the program while the
// question waits its six seconds out.
#pragma once

#include "Programs.h"
#include "XWatch.h"

#include <string>
#include <vector>

struct ApplyFigures {
	std::vector<double> questionShownMs;
	// The question's window mapped and its first drawing complete.
	std::vector<double> questionDrawnMs;
	std::vector<double> xrandrMs;
	double questionCpuMs = 0;
	double questionSeconds = 0;
	double questionWakeupsPerSecond = 0;
};

bool measure_apply(XWatch& watch, const BenchEnvironment& environment,
	const ProgramUnderTest& scanwright, const std::string& display, int runs, ApplyFigures* figures,
	std::string* error);
