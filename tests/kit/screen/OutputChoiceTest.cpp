// The output the user means is the one that shows the larger part of the main window; the
// primary one when the window is on none of them, or there is no window.
#include <gtest/gtest.h>

#include <x11/OutputChoice.h>

#include <optional>
#include <vector>

namespace {

// A desktop panel on the left, primary, and a CRT to its right, lower down.
const std::vector<kit::OutputPlace> kPanelAndCrt = {
	{"DUMMY0", true, 0, 0, 1024, 768},
	{"DUMMY1", false, 1024, 100, 800, 600},
};

struct ChoiceCase {
	const char* name;
	std::vector<kit::OutputPlace> outputs;
	std::optional<BRect> window;
	std::optional<size_t> chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* out)
{
	*out << c.name;
}

class OutputChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(OutputChoice, IsTheOutputTheUserMeans)
{
	EXPECT_EQ(kit::choose_output(GetParam().outputs, GetParam().window), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Layouts, OutputChoice,
	::testing::Values(ChoiceCase{"WindowOnThePanel", kPanelAndCrt, BRect(38, 59, 438, 284), 0},
		ChoiceCase{"WindowOnTheCrt", kPanelAndCrt, BRect(1100, 200, 1500, 425), 1},
		// 101 columns on the panel, 300 on the CRT.
		ChoiceCase{"MostlyOnTheCrt", kPanelAndCrt, BRect(923, 200, 1323, 425), 1},
		// 301 columns on the panel, 100 on the CRT.
		ChoiceCase{"MostlyOnThePanel", kPanelAndCrt, BRect(723, 200, 1123, 425), 0},
		// Above the CRT's top edge only the panel shows it, however far right it reaches.
		ChoiceCase{"OnlyThePanelShowsIt", kPanelAndCrt, BRect(900, 0, 1300, 99), 0},
		// Its last column and row count: one pixel of the CRT against none of the panel.
		ChoiceCase{"TheLastPixelCounts", kPanelAndCrt, BRect(1823, 699, 1900, 800), 1},
		ChoiceCase{"OffEveryOutput", kPanelAndCrt, BRect(3000, 3000, 3400, 3225), 0},
		ChoiceCase{"NoWindow", kPanelAndCrt, std::nullopt, 0},
		ChoiceCase{"OffEveryOutputWithTheCrtPrimary",
			{{"DUMMY0", false, 0, 0, 1024, 768}, {"DUMMY1", true, 1024, 100, 800, 600}},
			BRect(-500, -500, -100, -275), 1},
		ChoiceCase{"NoPrimary",
			{{"DUMMY0", false, 0, 0, 1024, 768}, {"DUMMY1", false, 1024, 0, 800, 600}},
			std::nullopt, 0},
		// Half and half: the primary output.
		ChoiceCase{"TieGoesToThePrimary",
			{{"DUMMY0", false, 0, 0, 1000, 1000}, {"DUMMY1", true, 1000, 0, 1000, 1000}},
			BRect(800, 0, 1199, 99), 1},
		// A clone shows the same pixels: the earlier one.
		ChoiceCase{"TieBetweenClones",
			{{"DUMMY0", false, 0, 0, 1024, 768}, {"DUMMY1", false, 0, 0, 1024, 768}},
			BRect(38, 59, 438, 284), 0},
		ChoiceCase{"NoOutputs", {}, BRect(38, 59, 438, 284), std::nullopt}),
	[](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

}  // namespace
