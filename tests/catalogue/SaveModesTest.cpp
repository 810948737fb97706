// save_modes: Save and Delete rewrite the file in place and rebuild the catalogue and menu;
// a refused or failed rewrite changes nothing but sounds the beep and says why.
#include "WindowFixture.h"

#include <DiskFaults.h>
#include <ModeFixtures.h>

#include "catalogue/ModeListFile.h"

#include <Node.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const video_mode kSaved = make_mode("800x600x75Hz", 49500, 800, 160, 16, 1056, 600, 21, 1, 625);
const std::string kSavedLine = "800x600x75Hz\t49.500\t800 160 16 1056\t600 21 1 625\n";

const float kFrame[4] = {300, 200, 700, 425};

void store_position(const std::string& path)
{
	BNode node(path.c_str());
	ASSERT_EQ(node.WriteAttr("position", B_RAW_TYPE, 0, kFrame, sizeof(kFrame)),
		ssize_t(sizeof(kFrame)));
}

bool position_kept(const std::string& path)
{
	BNode node(path.c_str());
	float frame[4] = {};
	return node.ReadAttr("position", B_RAW_TYPE, 0, frame, sizeof(frame)) == sizeof(frame)
		&& std::equal(frame, frame + 4, kFrame);
}

}  // namespace

class SaveModes : public WindowFixture {
protected:
	// Runs the rewrite and checks that it changed nothing: result, file, catalogue and menu as
	// they were, one beep and one line on standard error, which it returns.
	std::string ExpectNothingChanged(video_mode* mode)
	{
		TWindow& window = *fWindow;
		const std::optional<std::string> file = ReadSettings();
		const video_mode* catalogue = timings;
		const int32 count = video_modes;
		const int32 items = window.video_popup->CountItems();
		const int32 beeps = kit::BeepCount();

		bool result = true;
		const std::string said = StderrOf([&] { result = window.save_modes(mode); });
		EXPECT_FALSE(result);
		EXPECT_EQ(ReadSettings(), file);
		EXPECT_EQ(timings, catalogue);
		EXPECT_EQ(video_modes, count);
		EXPECT_EQ(window.video_popup->CountItems(), items);
		EXPECT_EQ(kit::BeepCount(), beeps + 1);
		EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
		return said;
	}
};

TEST_F(SaveModes, SaveAfterThreeAppendsWithOneTab)
{
	WriteSettings(kLineA + kLineB + kLineC);
	store_position(fSettings);
	TWindow& window = OpenWindow();
	video_mode mode = kSaved;
	ASSERT_TRUE(window.save_modes(&mode));

	EXPECT_EQ(ReadSettings(), kLineA + kLineBRewritten + kLineC + kSavedLine);
	ASSERT_EQ(video_modes, 13);
	EXPECT_EQ(timings[12],
		make_mode("800 x 600 ~ 75Hz", 49500, 800, 160, 16, 1056, 600, 21, 1, 625));
	EXPECT_EQ(window.video_popup->CountItems(), 13);
	EXPECT_EQ(window.video_popup->FindItem(uint32(12)), window.last_item);
	EXPECT_TRUE(position_kept(fSettings));
}

TEST_F(SaveModes, SaveCreatesTheMissingFile)
{
	TWindow& window = OpenWindow();
	ASSERT_EQ(video_modes, 9);
	video_mode mode = kSaved;
	const std::string said = StderrOf([&] { EXPECT_TRUE(window.save_modes(&mode)); });
	EXPECT_EQ(said, "");
	EXPECT_EQ(ReadSettings(), kSavedLine);
	EXPECT_EQ(video_modes, 10);
	EXPECT_STREQ(window.video_popup->ItemAt(9)->Label(), "800 x 600 ~ 75Hz");
}

TEST_F(SaveModes, DeleteOfTheMiddleKeepsTheRestAndTheKeptLinesInOrder)
{
	WriteSettings(kLineA + "# CRT in the attic\n" + kLineB + kLineC);
	store_position(fSettings);
	TWindow* opened = nullptr;
	EXPECT_EQ(StderrOf([&] { opened = &OpenWindow(); }),
		"Scanwright : settings file lines not read as modes, kept as they are: line 2\n");
	TWindow& window = *opened;
	ASSERT_EQ(video_modes, 12);

	window.selected_mode = 10;
	std::string said = StderrOf([&] { EXPECT_TRUE(window.save_modes(nullptr)); });
	EXPECT_EQ(ReadSettings(), kLineA + "# CRT in the attic\n" + kLineC);
	ASSERT_EQ(video_modes, 11);
	EXPECT_STREQ(timings[10].name, "1600 x 1200 ~ 56Hz");
	// The kept line was named when the file was read, and is not again.
	EXPECT_EQ(said, "");
	EXPECT_TRUE(position_kept(fSettings));

	// Deleting every stored mode leaves the kept line alone in the file.
	for (int32 i = 0; i < 2; i++) {
		window.selected_mode = 9;
		said = StderrOf([&] { EXPECT_TRUE(window.save_modes(nullptr)); });
	}
	EXPECT_EQ(ReadSettings(), "# CRT in the attic\n");
	EXPECT_EQ(video_modes, 9);
	EXPECT_TRUE(position_kept(fSettings));
}

TEST_F(SaveModes, RefusesWhatCouldNotBeReadBack)
{
	WriteSettings(kLineA);
	TWindow& window = OpenWindow();

	video_mode too_long = make_mode("12345x12345x100Hz", 1000, 1, 1, 1, 1, 1, 1, 1, 1);
	EXPECT_NE(ExpectNothingChanged(&too_long).find("longer than 15"), std::string::npos);

	video_mode no_refresh = make_mode("1024x768", 1000, 1, 1, 1, 1, 1, 1, 1, 1);
	EXPECT_NE(ExpectNothingChanged(&no_refresh).find("1024x768"), std::string::npos);

	video_mode top_clock = kSaved;
	top_clock.pixel_clock = std::numeric_limits<uint32>::max();
	EXPECT_NE(ExpectNothingChanged(&top_clock).find("clock"), std::string::npos);

	video_mode mode = kSaved;
	for (float refresh : {std::numeric_limits<float>::quiet_NaN(),
			 std::numeric_limits<float>::infinity(), 3e9f, -3e9f}) {
		window.v_refresh = refresh;
		EXPECT_NE(ExpectNothingChanged(&mode).find("refresh"), std::string::npos) << refresh;
	}
	window.v_refresh = 75;

	for (int32 selected : {0, 8, 10, -1}) {
		window.selected_mode = selected;
		EXPECT_NE(ExpectNothingChanged(nullptr).find("not a stored mode"), std::string::npos);
	}

	settings = nullptr;
	EXPECT_NE(ExpectNothingChanged(&mode).find("no settings directory"), std::string::npos);
}

TEST_F(SaveModes, NeverOverwritesAFileItCouldNotRead)
{
	// A file too large to be a list of modes is not read, so the catalogue lacks what it holds.
	WriteSettings(kLineA);
	const off_t huge = off_t(catalogue::kMaxFileSize) + 1;
	ASSERT_EQ(truncate(fSettings.c_str(), huge), 0);
	const std::string said = StderrOf([&] { OpenWindow(); });
	EXPECT_EQ(said, "Scanwright : can't open settings file!\n");
	EXPECT_EQ(video_modes, 9);

	video_mode mode = kSaved;
	EXPECT_NE(ExpectNothingChanged(&mode).find("can't write settings file!"), std::string::npos);
	struct stat info {};
	stat(fSettings.c_str(), &info);
	EXPECT_EQ(info.st_size, huge);
}

TEST_F(SaveModes, FailedWriteLosesNothing)
{
	WriteSettings(kLineA + kLineB + kLineC);
	store_position(fSettings);
	TWindow& window = OpenWindow();

	// A file-size limit for the Save: no file may grow past what this one holds now.
	{
		const FileSizeLimit limit(ReadSettings()->size());
		ASSERT_TRUE(limit.IsSet());
		video_mode mode = kSaved;
		window.v_refresh = 75;
		EXPECT_EQ(ExpectNothingChanged(&mode),
			"Scanwright : can't write settings file! (can't "
			"keep its previous content in "
				+ fSettings + "~: File too large)\n");
	}
	EXPECT_TRUE(position_kept(fSettings));

	// A read-only file for the Delete: the program sees the file through a read-only mount.
	const ReadOnlyView view(fDirectory.Path(), fDirectory.File("view"));
	if (!view.Available())
		GTEST_SKIP() << "cannot make a read-only bind mount here";
	std::string through_view = view.File("Scanwright_settings");
	settings = through_view.data();
	window.selected_mode = 10;
	EXPECT_EQ(ExpectNothingChanged(nullptr),
		"Scanwright : can't write settings file! (Read-only file system)\n");
	settings = fSettings.data();
	EXPECT_EQ(ReadSettings(), kLineA + kLineB + kLineC);
	EXPECT_TRUE(position_kept(fSettings));
}

// The file removed while the program runs: the catalogue remembers its modes and kept lines,
// and the next Save writes them into a new file with the new mode, a Delete all but one.
TEST_F(SaveModes, AFileRemovedMeanwhileGetsTheRememberedModesBack)
{
	WriteSettings(kLineA + "# kept\n" + kLineB);
	StderrOf([&] { OpenWindow(); });
	TWindow& window = *fWindow;
	ASSERT_EQ(video_modes, 11);

	unlink(fSettings.c_str());
	video_mode mode = kSaved;
	EXPECT_EQ(StderrOf([&] { EXPECT_TRUE(window.save_modes(&mode)); }),
		"Scanwright : can't open settings file!\n");
	EXPECT_EQ(ReadSettings(), kLineA + "# kept\n" + kLineBRewritten + kSavedLine);
	EXPECT_EQ(video_modes, 12);

	unlink(fSettings.c_str());
	window.selected_mode = 9;
	StderrOf([&] { EXPECT_TRUE(window.save_modes(nullptr)); });
	EXPECT_EQ(ReadSettings(),
		"# kept\n" + kLineBRewritten + "800x600x75Hz\t49.500\t800 160 16 1056\t\t600 21 1 625\n");
	EXPECT_EQ(video_modes, 11);
}

// Totals of 0 or below leave the rates of an earlier mode shown: Save refuses such a mode.
TEST_F(SaveModes, RefusesTotalsThatAreNotAboveZero)
{
	WriteSettings(kLineA);
	OpenWindow();
	fWindow->v_refresh = 75;
	const struct {
		int32 h_total, v_total;
		const char* said;
	} cases[] = {
		{0, 625, "Scanwright : can't save this mode: its line total is 0, not above 0\n"},
		{-20, 625, "Scanwright : can't save this mode: its line total is -20, not above 0\n"},
		{1056, 0, "Scanwright : can't save this mode: its frame total is 0, not above 0\n"},
	};
	for (const auto& c : cases) {
		video_mode mode = kSaved;
		mode.h_total = c.h_total;
		mode.v_total = c.v_total;
		EXPECT_EQ(ExpectNothingChanged(&mode), c.said);
	}
}

// A journal left by a rewrite that a kill cut short is put back when the file is read at start,
// once, with the attribute kept.
TEST_F(SaveModes, AJournalLeftBehindIsPutBackAtStart)
{
	WriteSettings(kLineA + kLineB + kLineB.substr(10));
	store_position(fSettings);
	std::ofstream(fSettings + "~", std::ios::binary) << kLineA + kLineB
			+ "\nScanwright journal; bytes before this line: "
			+ std::to_string((kLineA + kLineB).size()) + "\n";
	EXPECT_EQ(StderrOf([&] { OpenWindow(); }),
		"Scanwright : settings file was not completely rewritten; its previous content is put "
		"back from "
			+ fSettings + "~\n");
	EXPECT_EQ(ReadSettings(), kLineA + kLineB);
	EXPECT_EQ(video_modes, 11);
	EXPECT_TRUE(position_kept(fSettings));
	EXPECT_EQ(StderrOf(load_modes), "");
}
