/*
 * Checks the mode before touching the file, then recovers, reads, parses and recomposes the list
 * for a single rewrite; a failed step returns early with `appended` still false.
 */
#include "catalogue/AppendMode.h"

#include "catalogue/ModeList.h"
#include "catalogue/ModeListFile.h"
#include "catalogue/SaveRefusal.h"

#include <optional>

namespace catalogue {

AppendResult append_mode(const char* path, const video_mode& mode, float v_refresh)
{
	AppendResult result;
	result.report = save_refusal(mode, v_refresh);
	if (!result.report.empty())
		return result;

	// Recovery must precede the read, or the new content would be composed from what the
	// interrupted rewrite left.
	result.report = recover_mode_list_file(path);
	const FileText file = read_mode_list_file(path);
	// A missing file is no refusal: it goes on to the rewrite.
	if (file.status == ReadStatus::kUnreadable) {
		result.report += "Scanwright : can't write settings file! (it could not be read, and "
						 "rewriting it would lose what it holds)\n";
		return result;
	}
	const ModeList list = parse_mode_list(file.text);
	result.report += kept_lines_report(list.kept);

	const std::string content = compose_mode_list(list.modes, list.kept, std::nullopt, &mode);
	const RewriteResult rewrite = rewrite_mode_list_file(path, content);
	if (!rewrite.ok()) {
		result.report += rewrite_failure_report(path, rewrite);
		return result;
	}
	result.appended = true;
	return result;
}

}  // namespace catalogue
