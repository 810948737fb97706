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

	// Room for a mode on every line, filled where the modes stay. No record is cleared first;
	// every one up to the count is written.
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

// Whether the catalogue holds anything that came from a file: stored modes or kept lines.
bool holds_file_content()
{
	return video_modes > catalogue::kHeadEntries || !catalogue::loaded_file.kept.empty();
}

}  // namespace

void load_modes()
{
	using namespace catalogue;

	const std::string recovered = recover_mode_list_file(settings);
	if (!recovered.empty())
		std::fputs(recovered.c_str(), stderr);

	const FileText file = read_mode_list_file(settings);
	switch (file.status) {
		case ReadStatus::kMissing:
			// No file yet, and nothing remembered from one: the first start, the head alone,
			// nothing to report.
			if (timings == nullptr || !holds_file_content()) {
				loaded_file = LoadedFile{FileState::kMissing, {}, {}};
				replace_catalogue({}, &loaded_file.kept);
				return;
			}
			// The file went away since the last rebuild: the catalogue keeps what it read from
			// it, and the next Save or Delete writes that into a new file.
			std::fputs("Scanwright : can't open settings file!\n", stderr);
			loaded_file.state = FileState::kMissing;
			return;
		case ReadStatus::kUnreadable:
			std::fputs("Scanwright : can't open settings file!\n", stderr);
			loaded_file.state = FileState::kUnreadable;
			// The catalogue stays as it was; on the first rebuild that is the head alone, so
			// that the menu still offers "Current" and the presets.
			if (timings == nullptr)
				replace_catalogue({}, &loaded_file.kept);
			return;
		case ReadStatus::kRead:
			break;
	}

	std::vector<KeptLine> kept;
	replace_catalogue(file.text, &kept);
	// Each kept line is named once per start, and again only when the set of them changes.
	const bool report = !same_kept_texts(kept, loaded_file.kept);
	loaded_file = LoadedFile{FileState::kRead, digest_of(file.text), std::move(kept)};
	if (report) {
		const std::string text = kept_lines_report(loaded_file.kept);
		if (!text.empty())
			std::fputs(text.c_str(), stderr);
	}
}
