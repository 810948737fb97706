// The mode list file, which people edit by hand: whatever its bytes, a rewrite gives every
// stored mode back as the same entry, its name in the form Save writes ("01024x768x75" comes
// back as 1024x768x75Hz), and every line that holds no mode back byte for byte, in its place; Delete drops exactly the one entry and Save adds exactly the one, and a rewritten
// file is rewritten unchanged.
#include "FuzzCheck.h"

#include "catalogue/ModeList.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using catalogue::KeptLine;
using catalogue::ModeList;

bool same_entry(const video_mode& a, const video_mode& b)
{
	return std::memcmp(a.name, b.name, sizeof a.name) == 0 && a.pixel_clock == b.pixel_clock
		&& a.h_display == b.h_display && a.h_back_porch == b.h_back_porch
		&& a.h_front_porch == b.h_front_porch && a.h_total == b.h_total
		&& a.v_display == b.v_display && a.v_back_porch == b.v_back_porch
		&& a.v_front_porch == b.v_front_porch && a.v_total == b.v_total;
}

bool same_entries(const std::vector<video_mode>& a, const std::vector<video_mode>& b)
{
	if (a.size() != b.size())
		return false;
	for (size_t i = 0; i < a.size(); i++) {
		if (!same_entry(a[i], b[i]))
			return false;
	}
	return true;
}

// The entry as a rewrite gives it back: the name in its file form, read again.
video_mode as_written(const video_mode& mode)
{
	const std::optional<std::string> file_name = catalogue::file_form(mode.name);
	FUZZ_CHECK(file_name.has_value());
	const std::optional<std::string> display = catalogue::display_form(*file_name);
	FUZZ_CHECK(display.has_value() && catalogue::file_form(*display) == file_name);
	video_mode written = mode;
	std::memset(written.name, 0, sizeof written.name);
	std::memcpy(written.name, display->data(), display->size());
	return written;
}

std::vector<video_mode> as_written(const std::vector<video_mode>& modes)
{
	std::vector<video_mode> written;
	for (const video_mode& mode : modes)
		written.push_back(as_written(mode));
	return written;
}

bool same_texts(const std::vector<KeptLine>& a, const std::vector<KeptLine>& b)
{
	if (a.size() != b.size())
		return false;
	for (size_t i = 0; i < a.size(); i++) {
		if (a[i].text != b[i].text)
			return false;
	}
	return true;
}

// The lines of the file as a reader of lines sees them: split at each newline, the last one
// counted only when something follows the last newline.
std::vector<std::string_view> lines_of(std::string_view text)
{
	std::vector<std::string_view> lines;
	size_t start = 0;
	while (start < text.size()) {
		const size_t end = text.find('\n', start);
		if (end == std::string_view::npos) {
			lines.push_back(text.substr(start));
			break;
		}
		lines.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return lines;
}

std::string rewrite(const ModeList& list, std::optional<size_t> leave_out,
	const video_mode* appended)
{
	return catalogue::compose_mode_list(list.modes, list.kept, leave_out, appended);
}

void check_rewrite(std::string_view text, const ModeList& list)
{
	// Every line is either a stored mode or kept, and a kept line is the file's line as it was.
	const std::vector<std::string_view> lines = lines_of(text);
	FUZZ_CHECK(list.modes.size() + list.kept.size() == lines.size());
	size_t previous = 0;
	for (const KeptLine& kept : list.kept) {
		FUZZ_CHECK(kept.line_number > previous && kept.line_number <= lines.size());
		FUZZ_CHECK(kept.text == lines[kept.line_number - 1]);
		FUZZ_CHECK(kept.position == kept.line_number - 1 - (&kept - list.kept.data()));
		previous = kept.line_number;
	}

	const std::string written = rewrite(list, std::nullopt, nullptr);
	const ModeList reread = catalogue::parse_mode_list(written);
	FUZZ_CHECK(same_entries(reread.modes, as_written(list.modes)));
	FUZZ_CHECK(reread.kept.size() == list.kept.size());
	for (size_t i = 0; i < list.kept.size(); i++) {
		FUZZ_CHECK(reread.kept[i].text == list.kept[i].text);
		FUZZ_CHECK(reread.kept[i].line_number == list.kept[i].line_number);
		FUZZ_CHECK(reread.kept[i].position == list.kept[i].position);
	}
	FUZZ_CHECK(rewrite(reread, std::nullopt, nullptr) == written);
}

void check_delete(const ModeList& list, size_t leave_out)
{
	const ModeList reread = catalogue::parse_mode_list(rewrite(list, leave_out, nullptr));
	std::vector<video_mode> expected = as_written(list.modes);
	expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(leave_out));
	FUZZ_CHECK(same_entries(reread.modes, expected));
	FUZZ_CHECK(same_texts(reread.kept, list.kept));
}

// Saving a stored mode again, as Save does when that mode is loaded into the editor.
void check_save(const ModeList& list, const video_mode& mode)
{
	video_mode appended = mode;
	const std::string file_name = catalogue::file_form(mode.name).value_or("");
	FUZZ_CHECK(catalogue::is_storable_name(file_name));
	std::memset(appended.name, 0, sizeof appended.name);
	std::memcpy(appended.name, file_name.data(), file_name.size());

	const ModeList reread = catalogue::parse_mode_list(rewrite(list, std::nullopt, &appended));
	std::vector<video_mode> expected = as_written(list.modes);
	expected.push_back(as_written(mode));
	FUZZ_CHECK(same_entries(reread.modes, expected));
	FUZZ_CHECK(same_texts(reread.kept, list.kept));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	const ModeList list = catalogue::parse_mode_list(text);
	for (const video_mode& mode : list.modes)
		FUZZ_CHECK(std::memchr(mode.name, '\0', sizeof mode.name) != nullptr);

	check_rewrite(text, list);
	if (!list.modes.empty()) {
		for (size_t leave_out : {size_t{0}, list.modes.size() / 2, list.modes.size() - 1})
			check_delete(list, leave_out);
		check_save(list, list.modes.back());
	}
	return 0;
}
