// load_modes: the head from the screen and the presets, then the stored modes of the file.
#include "CatalogueFixture.h"
#include <ModeFixtures.h>

#include "catalogue/BuiltInModes.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace catalogue;

namespace {

// Holds only while the virtual screen shows the fixture's mode: 1312 - 1136 gives the back porch
// 176 and 1040 - 1024 the front porch 16.
void expect_head()
{
	ASSERT_GE(video_modes, kHeadEntries);
	EXPECT_EQ(timings[0], make_mode("Current", 78750, 1024, 176, 16, 1312, 768, 28, 1, 800));
	for (int i = 1; i <= kPresetCount; i++)
		EXPECT_EQ(timings[i], preset_modes[i - 1]) << "entry " << i;
	// The head ends with this empty record at index 8, so stored modes begin at index 9.
	EXPECT_EQ(timings[8], video_mode{});
}

}  // namespace

using LoadModes = CatalogueFixture;

TEST_F(LoadModes, MissingFileIsTheFirstStartWithTheHeadAlone)
{
	EXPECT_EQ(StderrOf(load_modes), "");
	EXPECT_EQ(video_modes, 9);
	expect_head();
	EXPECT_EQ(ReadSettings(), std::nullopt);

	// Without a file still, a rebuild takes the screen's mode afresh, silently.
	VirtualScreenSetup setup;
	// A default setup shows another mode than the fixture's, which is how the new clock proves
	// that entry 0 was taken again.
	ScratchEnvironment::SetVirtualScreen(setup);
	EXPECT_EQ(StderrOf(load_modes), "");
	EXPECT_EQ(timings[0].pixel_clock, 49500u);
}

TEST_F(LoadModes, AFileRemovedSinceTheLastRebuildLeavesTheCatalogueAsItWas)
{
	WriteSettings(kLineA + "# kept\n" + kLineB);
	StderrOf(load_modes);
	ASSERT_EQ(video_modes, 11);
	// Comparing the pointer later shows that the array itself stayed, not that an equal one was
	// built in its place.
	const video_mode* before = timings;

	unlink(fSettings.c_str());
	EXPECT_EQ(StderrOf(load_modes), "Scanwright : can't open settings file!\n");
	EXPECT_EQ(video_modes, 11);
	EXPECT_EQ(timings, before);
	EXPECT_STREQ(timings[10].name, "640 x 480 ~ 75Hz");
	// The state follows the failed read, while the kept lines still belong to the last good one,
	// as the modes do.
	EXPECT_EQ(loaded_file.state, FileState::kMissing);
	ASSERT_EQ(loaded_file.kept.size(), 1u);
}

TEST_F(LoadModes, StoredModesFollowTheHeadInFileOrder)
{
	WriteSettings("");
	load_modes();
	EXPECT_EQ(video_modes, 9);
	expect_head();

	WriteSettings(kLineA + kLineB + kLineC);
	EXPECT_EQ(StderrOf(load_modes), "");
	// Nine head entries and three stored modes make twelve.
	ASSERT_EQ(video_modes, 12);
	expect_head();
	EXPECT_STREQ(timings[9].name, "1024 x 768 ~ 75Hz");
	EXPECT_EQ(timings[10],
		make_mode("640 x 480 ~ 75Hz", 31500, 640, 120, 16, 840, 480, 16, 1, 500));
	EXPECT_EQ(timings[11].pixel_clock, 151200u);
}

TEST_F(LoadModes, EntryZeroIsTheScreensModeAtEachRebuild)
{
	WriteSettings("");
	load_modes();
	EXPECT_EQ(timings[0].h_front_porch, 16);
	EXPECT_EQ(timings[0].h_back_porch, 176);

	VirtualScreenSetup setup;
	ScratchEnvironment::SetVirtualScreen(setup);
	load_modes();
	EXPECT_EQ(timings[0], make_mode("Current", 49500, 800, 160, 16, 1056, 600, 21, 1, 625));
}

TEST_F(LoadModes, UnreadableFileLeavesTheCatalogueAsItWas)
{
	// A directory where the file should be: it exists but cannot be read.
	mkdir(fSettings.c_str(), 0755);
	EXPECT_EQ(StderrOf(load_modes), "Scanwright : can't open settings file!\n");
	// With no catalogue built before, the failed read still yields the head; the later failure,
	// with one in place, leaves the array untouched.
	EXPECT_EQ(video_modes, 9);
	expect_head();

	rmdir(fSettings.c_str());
	WriteSettings(kLineA + kLineB);
	load_modes();
	ASSERT_EQ(video_modes, 11);
	const video_mode* before = timings;
	// The file has to go first, since mkdir fails on a path that exists.
	unlink(fSettings.c_str());
	mkdir(fSettings.c_str(), 0755);
	EXPECT_EQ(StderrOf(load_modes), "Scanwright : can't open settings file!\n");
	EXPECT_EQ(video_modes, 11);
	EXPECT_EQ(timings, before);
	EXPECT_STREQ(timings[10].name, "640 x 480 ~ 75Hz");
	EXPECT_EQ(loaded_file.state, FileState::kUnreadable);
}

TEST_F(LoadModes, MalformedLinesAreKeptAndNamedOnceUntilTheyChange)
{
	WriteSettings(kLineA + "1024x768 oops\n" + kLineB + "\n");
	const std::string report =
		"Scanwright : settings file lines not read as modes, kept as they are: line 2, line 4\n";
	EXPECT_EQ(StderrOf(load_modes), report);
	ASSERT_EQ(video_modes, 11);
	EXPECT_STREQ(timings[10].name, "640 x 480 ~ 75Hz");
	ASSERT_EQ(loaded_file.kept.size(), 2u);
	EXPECT_EQ(loaded_file.kept[0].text, "1024x768 oops");
	EXPECT_EQ(loaded_file.kept[0].position, 1u);
	EXPECT_EQ(loaded_file.kept[1].position, 2u);

	EXPECT_EQ(StderrOf(load_modes), "");
	// The modes trade places but the kept lines have the same text and numbers, so nothing new is
	// reported.
	WriteSettings(kLineB + "1024x768 oops\n" + kLineA + "\n");
	EXPECT_EQ(StderrOf(load_modes), "");

	WriteSettings(kLineA + "1024x768 oops!\n" + kLineB + "\n");
	EXPECT_EQ(StderrOf(load_modes), report);
}
