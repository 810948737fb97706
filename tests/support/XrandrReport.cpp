/*
 * Runs the xrandr tool and parses its verbose text into modes that tests can query or condense
 * into a comparable summary. Parsing goes line by line: a mode's first line adds an entry, and the
 * timing lines after it fill in that latest entry. Problems are reported as gtest failures that
 * don't stop the caller, which gets whatever was parsed.
 */
#include "XrandrReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

std::string squeeze(const std::string& text)
{
	std::istringstream words(text);
	std::string result;
	for (std::string word; words >> word;)
		result += (result.empty() ? "" : " ") + word;
	return result;
}

// "width 640 start 656 end 720 total 840 skew 0 clock 37.50KHz" -> the part before "skew" or
// "clock".
std::string timing_part(const std::string& line)
{
	// Everything up to the first colon, the "h" or "v" label, is dropped.
	std::string squeezed = squeeze(line.substr(line.find(':') + 1));
	// A line with skew is cut there, which removes the clock behind it as well; a line without
	// skew is cut at the clock.
	for (const char* stop : {" skew", " clock"}) {
		size_t at = squeezed.find(stop);
		if (at != std::string::npos)
			squeezed = squeezed.substr(0, at);
	}
	return squeezed;
}

}  // namespace

XrandrMode XrandrReport::Current() const
{
	for (const XrandrMode& mode : modes) {
		if (mode.current)
			return mode;
	}
	// The failure is not fatal, so the caller carries on with an empty mode.
	ADD_FAILURE() << "xrandr shows no current mode:\n" << text;
	return {};
}

std::vector<XrandrMode> XrandrReport::Named(const std::string& prefix) const
{
	std::vector<XrandrMode> found;
	for (const XrandrMode& mode : modes) {
		// Searching backwards from position 0 can match only at the start; an empty prefix matches
		// every mode.
		if (mode.name.rfind(prefix, 0) == 0)
			found.push_back(mode);
	}
	return found;
}

ScreenSummary summarize(const XrandrReport& report)
{
	ScreenSummary summary;
	summary.width = report.width;
	summary.height = report.height;
	for (const XrandrMode& mode : report.modes) {
		summary.modes.push_back(mode.name);
		// Names keep xrandr's order, so a reordering makes two summaries unequal. If several modes
		// are marked current, the last one is kept here, while Current() returns the first.
		if (mode.current)
			summary.current = mode.name + " " + mode.id + " " + mode.summary;
	}
	return summary;
}

// Googletest finds this by argument type when it prints a failed comparison. It shows how many
// modes there are, not their names, so summaries that differ in names alone print the same.
void PrintTo(const ScreenSummary& summary, std::ostream* out)
{
	*out << summary.width << "x" << summary.height << ", current " << summary.current << ", "
		 << summary.modes.size() << " modes";
}

XrandrReport read_xrandr()
{
	XrandrReport report;
	// Error output is merged in, so the failure message below can show why xrandr failed.
	FILE* pipe = popen("xrandr --verbose 2>&1", "r");
	if (pipe == nullptr) {
		ADD_FAILURE() << "cannot run xrandr";
		return report;
	}
	char buffer[4096];
	// Lines longer than the buffer arrive in pieces, which is harmless because the text is split
	// into lines after it is complete.
	while (fgets(buffer, sizeof buffer, pipe) != nullptr)
		report.text += buffer;
	int status = pclose(pipe);
	EXPECT_EQ(status, 0) << "xrandr --verbose failed:\n" << report.text;

	std::istringstream lines(report.text);
	for (std::string line; std::getline(lines, line);) {
		if (line.rfind("Screen ", 0) == 0) {
			// Scanning starts at "current ", past the minimum size that comes earlier on the line.
			size_t at = line.find("current ");
			if (at != std::string::npos)
				sscanf(line.c_str() + at, "current %u x %u", &report.width, &report.height);
		} else if (line.rfind("  ", 0) == 0 && line[2] != ' '
			&& line.find(" (0x") != std::string::npos) {
			// A mode's first line is indented by exactly two spaces and holds an id such as
			// "(0x4a)"; the id keeps its parentheses.
			std::istringstream words(line);
			XrandrMode mode;
			words >> mode.name >> mode.id;
			std::getline(words, mode.summary);
			mode.summary = squeeze(mode.summary);
			mode.current = mode.summary.find("*current") != std::string::npos;
			report.modes.push_back(mode);
		} else if (!report.modes.empty() && line.find("h: ") != std::string::npos) {
			// Timing belongs to the mode read last; lines before the first mode are skipped
			// because there is no entry to fill.
			report.modes.back().horizontal = timing_part(line);
		} else if (!report.modes.empty() && line.find("v: ") != std::string::npos) {
			report.modes.back().vertical = timing_part(line);
		}
	}
	return report;
}

bool run_xrandr(const std::string& arguments)
{
	// The shell splits and expands `arguments`, so the caller does any quoting.
	std::string command = "xrandr " + arguments + " >/dev/null 2>&1";
	return system(command.c_str()) == 0;
}
