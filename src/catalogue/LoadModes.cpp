// load_modes: the catalogue rebuilt from the screen's mode, the presets and the mode list file.
#include "catalogue/BuiltInModes.h"
#include "catalogue/LoadedFile.h"
#include "catalogue/ModeList.h"
#include "catalogue/ModeListFile.h"
#include "catalogue/VideoMode.h"

#include "catalogue/SettingsPath.h"

#include <Screen.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The catalogue replaced whole: the head, then the modes of `text` (a mode list file's, or none)
// with its other lines appended to `kept`.
void replace_catalogue(std::string_view text, std::vector<catalogue::KeptLine>* kept)
{
	using namespace catalogue;

	// Room for a mode on every line, filled where the modes stay: gathering them apart first
	// took a second block as large, written twice, which for long lists was a good part of the
	// rebuild. No record is cleared first; every one up to the count is written.
	std::unique_ptr<video_mode[]> fresh(new video_mode[size_t(kHeadEntries) + count_lines(text)]);
	const size_t stored = parse_mode_lines(text, fresh.get() + kHeadEntries, kept);

	display_mode mode;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		// A screen that cannot be read leaves `mode` cleared, and "Current" all zeros.
		screen.GetMode(&mode);
	}
	fill_head(fresh.get(), mode);

	delete[] timings;
	timings = fresh.release();
	video_modes = kHeadEntries + int32(stored);
}

}  // namespace

void load_modes()
{
	using namespace catalogue;

	const FileText file = read_mode_list_file(settings);
	switch (file.status) {
		case ReadStatus::kUnreadable:
			std::fputs("Scanwright : can't open settings file!\n", stderr);
			loaded_file.in_step = false;
			// The catalogue stays as it was; on the first rebuild that is the head alone, so
			// that the menu still offers "Current" and the presets.
			if (timings == nullptr) {
				loaded_file.kept.clear();
				replace_catalogue({}, &loaded_file.kept);
			}
			return;
		case ReadStatus::kMissing:
			loaded_file = LoadedFile{true, {}};
			replace_catalogue({}, &loaded_file.kept);
			return;
		case ReadStatus::kRead:
			break;
	}

	std::vector<KeptLine> kept;
	replace_catalogue(file.text, &kept);
	loaded_file = LoadedFile{true, std::move(kept)};
	const std::string report = kept_lines_report(loaded_file.kept);
	if (!report.empty())
		std::fputs(report.c_str(), stderr);
}
