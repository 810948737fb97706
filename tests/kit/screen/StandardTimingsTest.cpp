// CVT, CVT with reduced blanking and GTF against what Debian's `cvt`, `cvt -r` and `gtf` print,
// over many sizes and rates. The tools' outputs are kept beside this test; where the tools are
// installed, the test runs them too, so that the kept outputs cannot go stale.
#include <StandardTimings.h>
#include <TimingFlags.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks compute_standard_timing() by text comparison against lines that the command-line tools
// printed. Each kept command is parsed back into a formula, a size and a rate, the timing is
// computed, and the result is printed in that tool's format to be compared with the kept line.
// When both tools are installed, each command is also run and its output must equal the same line.
// Separate tests cover the exact refusal texts and the mode names.
struct ToolCase {
	std::string command;  // "cvt -r 1920 1080 60"
	std::string line;  // "138.50 1920 1968 2000 2080 1080 1083 1088 1111 +hsync -vsync"
};

// A file that cannot be opened gives an empty list, which the caller's minimum count turns into a
// failure.
std::vector<ToolCase> kept_outputs()
{
	std::ifstream in(SW_SOURCE_DIR "/tests/kit/screen/standard-timings.txt");
	std::vector<ToolCase> cases;
	std::string line;
	while (std::getline(in, line)) {
		const size_t bar = line.find(" | ");
		if (line.empty() || line[0] == '#' || bar == std::string::npos)
			continue;
		// Splits at the first " | " and skips its three characters: "cvt 640 480 75 | 31.50 640
		// ..." gives the command before the bar and the numbers after it.
		cases.push_back({line.substr(0, bar), line.substr(bar + 3)});
	}
	return cases;
}

// Joins the words with single blanks, since the tools pad their columns, and drops the newline
// that fgets leaves at the end.
std::string squeezed(const std::string& text)
{
	std::istringstream words(text);
	std::string word;
	std::string out;
	while (words >> word)
		out += (out.empty() ? "" : " ") + word;
	return out;
}

// The tool's mode line without its name, or nothing when the tool is not installed.
std::string run_tool(const std::string& command)
{
	// The deleter closes the pipe on every return path, including the early one from inside the
	// loop.
	std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"),
		pclose);
	if (pipe == nullptr)
		return {};
	char buffer[512];
	while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
		std::string text = buffer;
		const size_t keyword = text.find("Modeline \"");
		if (keyword == std::string::npos)
			continue;
		// The text 'Modeline "' is 10 characters long, so the search starts inside the name and
		// finds its closing quote.
		const size_t name_end = text.find('"', keyword + 10);
		return squeezed(text.substr(name_end + 1));
	}
	return {};
}

bool installed(const char* tool)
{
	return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Our mode in the tool's own words: the clock with two decimals, the eight values, the
// polarities spelt as that tool spells them.
std::string as_tool_prints(const display_timing& t, bool gtf)
{
	char text[160];
	// The clock is held in kHz and printed in MHz: 138500 becomes "138.50". The trailing blank
	// separates the numbers from the polarities.
	std::snprintf(text, sizeof text, "%.2f %u %u %u %u %u %u %u %u ", t.pixel_clock / 1000.0,
		t.h_display, t.h_sync_start, t.h_sync_end, t.h_total, t.v_display, t.v_sync_start,
		t.v_sync_end, t.v_total);
	const bool h = (t.flags & B_POSITIVE_HSYNC) != 0;
	const bool v = (t.flags & B_POSITIVE_VSYNC) != 0;
	if (gtf)
		return text + std::string(h ? "+HSync" : "-HSync") + (v ? " +Vsync" : " -Vsync");
	return text + std::string(h ? "+hsync" : "-hsync") + (v ? " +vsync" : " -vsync");
}

TEST(StandardTimings, AreThoseTheToolsPrint)
{
	const std::vector<ToolCase> cases = kept_outputs();
	// Without this, a missing or mostly unreadable file would leave the loop with nothing to
	// compare and the test would pass.
	ASSERT_GE(cases.size(), 200u);
	const bool tools = installed("cvt") && installed("gtf");
	if (!tools)
		std::fprintf(stderr, "cvt or gtf is not installed: comparing with the kept outputs\n");
	for (const ToolCase& c : cases) {
		if (tools) {
			EXPECT_EQ(run_tool(c.command), c.line) << c.command;
		}

		std::istringstream args(c.command);
		std::string tool;
		args >> tool;
		kit::TimingFormula formula = tool == "gtf" ? kit::TimingFormula::kGtf
												   : kit::TimingFormula::kCvt;
		// The option has to be taken off the stream before the numbers, because reading "-r" as
		// the width would fail and leave the size and the rate at 0.
		if (c.command.find(" -r ") != std::string::npos) {
			std::string option;
			args >> option;
			formula = kit::TimingFormula::kCvtReducedBlanking;
		}
		int32 width = 0;
		int32 height = 0;
		double refresh = 0;
		// Each kept command must name its rate: a missing one gives 0, which is refused.
		args >> width >> height >> refresh;
		const kit::standard_timing result = kit::compute_standard_timing(formula, width, height,
			refresh);
		ASSERT_EQ(result.status, B_OK) << c.command << ": " << result.refusal;
		EXPECT_EQ(as_tool_prints(result.timing, tool == "gtf"), c.line) << c.command;
	}
}

TEST(StandardTimings, RefuseWhatGivesNoMode)
{
	// 20x20 and 60000x60000 lie within the accepted 1 to 65535, so they get past the size check
	// and are refused for what the formula yields.
	const struct {
		kit::TimingFormula formula;
		int32 width;
		int32 height;
		double refresh;
		const char* refusal;
	} cases[] = {
		{kit::TimingFormula::kCvtReducedBlanking, 1920, 1080, 75,
			"CVT reduced blanking needs a refresh rate that is a multiple of 60 Hz"},
		{kit::TimingFormula::kCvt, 640, 480, 0,
			"a standard timing needs a refresh rate above 0 Hz"},
		{kit::TimingFormula::kGtf, 640, 480, -60,
			"a standard timing needs a refresh rate above 0 Hz"},
		{kit::TimingFormula::kGtf, 0, 480, 60,
			"a standard timing needs a width and a height from 1 to 65535"},
		{kit::TimingFormula::kCvt, 20, 20, 60,
			"the formula gives no pixel clock for 20x20 at 60 Hz"},
		{kit::TimingFormula::kCvt, 60000, 60000, 60,
			"the formula gives no mode a screen can take for 60000x60000 at 60 Hz"},
	};
	for (const auto& c : cases) {
		const kit::standard_timing result = kit::compute_standard_timing(c.formula, c.width,
			c.height, c.refresh);
		EXPECT_EQ(result.status, B_BAD_VALUE) << c.refusal;
		EXPECT_EQ(result.refusal, c.refusal);
	}
}

// The rate is written with two decimals even when it is whole; a reduced blanking name has an R in
// its place.
TEST(StandardTimings, NamesAsTheToolsDo)
{
	EXPECT_EQ(kit::standard_mode_name(kit::TimingFormula::kCvt, 1920, 1080, 60), "1920x1080_60.00");
	EXPECT_EQ(kit::standard_mode_name(kit::TimingFormula::kGtf, 800, 600, 75), "800x600_75.00");
	EXPECT_EQ(kit::standard_mode_name(kit::TimingFormula::kCvtReducedBlanking, 1920, 1080, 60),
		"1920x1080R");
}

}  // namespace
