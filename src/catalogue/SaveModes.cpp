// TWindow::save_modes: the mode list file rewritten from the catalogue, with a mode appended
// (Save) or the selected stored mode left out (Delete), then the catalogue and menu rebuilt.
#include "catalogue/BuiltInModes.h"
#include "catalogue/LoadedFile.h"
#include "catalogue/ModeList.h"
#include "catalogue/ModeListFile.h"
#include "catalogue/SaveRefusal.h"
#include "catalogue/VideoMode.h"

#include "catalogue/SettingsPath.h"
#include "app/TWindow.h"

#include <InterfaceDefs.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace {

// Whether the file still holds what the catalogue was built from: no hand edit since.
bool file_as_loaded()
{
	using namespace catalogue;

	const FileText now = read_mode_list_file(settings);
	switch (loaded_file.state) {
		case FileState::kRead:
			return now.status == ReadStatus::kRead && digest_of(now.text) == loaded_file.content;
		case FileState::kMissing:
			return now.status == ReadStatus::kMissing;
		// Still unreadable, a rebuild would find nothing new.
		case FileState::kUnreadable:
			return now.status == ReadStatus::kUnreadable;
		case FileState::kNotBuilt:
			return false;
	}
	return false;
}

std::span<const video_mode> stored_modes()
{
	if (video_modes <= catalogue::kHeadEntries)
		return {};
	return std::span<const video_mode>(timings + catalogue::kHeadEntries,
		size_t(video_modes - catalogue::kHeadEntries));
}

void refuse(const std::string& why)
{
	beep();
	std::fputs(why.c_str(), stderr);
}

}  // namespace

bool TWindow::save_modes(video_mode* mode)
{
	using namespace catalogue;

	if (settings == nullptr) {
		refuse("Scanwright : can't write settings file! (there is no settings directory)\n");
		return false;
	}
	if (mode != nullptr) {
		const std::string refused = save_refusal(*mode, v_refresh);
		if (!refused.empty()) {
			refuse(refused);
			return false;
		}
	}

	std::optional<size_t> leave_out;
	video_mode chosen{};
	if (mode == nullptr) {
		if (selected_mode < kHeadEntries || selected_mode >= video_modes) {
			refuse("Scanwright : can't delete entry " + std::to_string(selected_mode)
				+ ": it is not a stored mode\n");
			return false;
		}
		leave_out = size_t(selected_mode - kHeadEntries);
		chosen = timings[selected_mode];
	}

	// Lines edited by hand since the last rebuild are read first, so that the rewrite keeps them.
	if (!file_as_loaded()) {
		insert_video_modes();
		// A Delete then removes the chosen mode where it stands now; changed or removed by hand
		// meanwhile, there is nothing left to delete.
		if (mode == nullptr) {
			const std::span<const video_mode> stored = stored_modes();
			const auto found = std::find_if(stored.begin(), stored.end(),
				[&](const video_mode& entry) { return same_entry(entry, chosen); });
			if (found == stored.end()) {
				beep();
				return false;
			}
			leave_out = size_t(found - stored.begin());
		}
	}
	if (loaded_file.state == FileState::kUnreadable) {
		refuse("Scanwright : can't write settings file! (it could not be read, and rewriting it "
			   "would lose what it holds)\n");
		return false;
	}

	const std::string content = compose_mode_list(stored_modes(), loaded_file.kept, leave_out,
		mode);
	const RewriteResult result = rewrite_mode_list_file(settings, content);
	if (!result.ok()) {
		refuse(rewrite_failure_report(settings, result));
		return false;
	}

	insert_video_modes();
	return true;
}
