// Edit latency through the real X path: a key typed into Scanwright's "SH1:" field, from the
// moment the key leaves our client until all three texts that calculate rewrites (both refresh
// rates and the mode line) have been drawn on the window.
#pragma once

#include "Programs.h"
#include "XWatch.h"

#include <optional>
#include <string>
#include <vector>

// `keys` keys, each a digit typed at the end of the field or the backspace that takes it away
// again, so that every key changes the line total. The latency of each in ms; none, with the
// reason in `error`, when the window does not appear or a key is not answered.
std::optional<std::vector<double>> edit_latencies(XWatch& watch,
	const BenchEnvironment& environment, const ProgramUnderTest& scanwright, int keys,
	std::string* error);
