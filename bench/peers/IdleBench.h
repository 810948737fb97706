// Wake-ups of an idle program: the voluntary context switches of all its threads while it sits,
// freshly started and drawn, with nothing sent to it.
#pragma once

#include "Programs.h"
#include "XWatch.h"

#include <optional>
#include <string>

// Per second, over `seconds`; none, with the reason in `error`, when the window does not appear.
std::optional<double> idle_wakeups_per_second(XWatch& watch, const BenchEnvironment& environment,
	const ProgramUnderTest& program, int seconds, std::string* error);
