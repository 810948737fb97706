// load_modes: the catalogue rebuilt from the screen's mode, the presets and the mode list file.
#include "catalogue/BuiltInModes.h"
#include "catalogue/LoadedFile.h"
#include "catalogue/ModeList.h"
#include "catalogue/ModeListFile.h"
#include "catalogue/VideoMode.h"

#include "app/TApplication.h"

#include <Screen.h>

#include <algorithm>
#include <cstdio>

namespace {

void replace_catalogue(const std::vector<video_mode>& stored)
{
	const int32 count = catalogue::kHeadEntries + int32(stored.size());
	// Every record is written below, the head by fill_head and the rest by the copy: a cleared
	// block would only be written twice.
	video_mode* fresh = new video_mode[count];

	display_mode mode;
	{
		BScreen screen(B_MAIN_SCREEN_ID);
		// A screen that cannot be read leaves `mode` cleared, and "Current" all zeros.
		screen.GetMode(&mode);
	}
	catalogue::fill_head(fresh, mode);
	std::copy(stored.begin(), stored.end(), fresh + catalogue::kHeadEntries);

	delete[] timings;
	timings = fresh;
	video_modes = count;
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
				replace_catalogue({});
			}
			return;
		case ReadStatus::kMissing:
			loaded_file = LoadedFile{true, {}};
			replace_catalogue({});
			return;
		case ReadStatus::kRead:
			break;
	}

	ModeList list = parse_mode_list(file.text);
	replace_catalogue(list.modes);
	loaded_file = LoadedFile{true, std::move(list.kept)};
	const std::string report = kept_lines_report(loaded_file.kept);
	if (!report.empty())
		std::fputs(report.c_str(), stderr);
}
