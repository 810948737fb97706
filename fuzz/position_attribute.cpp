// The "position" attribute of the mode list file, which any tool may have written: whatever its
// bytes, the corner read at start is a finite point the window can use, a sane stored corner is
// used as it stands, a short attribute is replaced by the default, the on-screen check puts the
// window's corner on every screen, and a window closed where it stands opens there again.
//
// The attribute is set on a scratch file with the file system's own call and read back through
// BNode, as the start does.
#include "FuzzCheck.h"

#include "app/WindowPosition.h"

#include <Node.h>
#include <Rect.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr float kCornerLimit = 1048576.0f;
constexpr size_t kLargestAttribute = 64;
const BRect kWindowSize(0, 0, 400, 225);
const std::array<BRect, 5> kScreens = {BRect(0, 0, 799, 599), BRect(0, 0, 319, 239),
	BRect(0, 0, 1023, 767), BRect(0, 0, 3839, 2159), BRect(0, 0, 1279, 1023)};

const std::string& scratch_file()
{
	static const std::string path = [] {
		const char* tmp = std::getenv("TMPDIR");
		std::string directory = std::string(tmp != nullptr ? tmp : "/tmp")
			+ "/scanwright-fuzz-XXXXXX";
		FUZZ_CHECK(mkdtemp(directory.data()) != nullptr);
		std::string file = directory + "/Scanwright_settings";
		const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
		FUZZ_CHECK(fd >= 0);
		close(fd);
		return file;
	}();
	return path;
}

// The start's read: the first 8 bytes as the corner, the default written back when the read
// does not deliver exactly 8.
BPoint read_corner(BNode& node)
{
	BPoint corner;
	node.Lock();
	if (node.ReadAttr("position", B_RAW_TYPE, 0, &corner, sizeof corner)
		!= static_cast<ssize_t>(sizeof corner)) {
		corner = BPoint(0, 0);
		node.WriteAttr("position", B_RAW_TYPE, 0, &corner, sizeof corner);
	}
	node.Unlock();
	return usable_corner(corner);
}

BRect opened_frame(BPoint corner, const BRect& screen)
{
	BRect frame = kWindowSize;
	frame.OffsetBy(corner);
	frame.OffsetBy(onscreen_offset(screen, frame));
	return frame;
}

bool sane(float value)
{
	return std::isfinite(value) && std::fabs(value) <= kCornerLimit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > kLargestAttribute)
		return 0;
	const std::string& path = scratch_file();
	removexattr(path.c_str(), "user.position");
	removexattr(path.c_str(), "user.position.type_code");
	if (size > 0)
		FUZZ_CHECK(setxattr(path.c_str(), "user.position", data, size, 0) == 0);

	BNode node(path.c_str());
	FUZZ_CHECK(node.InitCheck() == B_OK);
	const BPoint corner = read_corner(node);
	FUZZ_CHECK(sane(corner.x) && sane(corner.y));

	float stored[2] = {};
	if (size >= sizeof stored) {
		std::memcpy(stored, data, sizeof stored);
		if (sane(stored[0]) && sane(stored[1]))
			FUZZ_CHECK(corner == BPoint(stored[0], stored[1]));
	} else {
		FUZZ_CHECK(corner == BPoint(0, 0));
		unsigned char written[16];
		FUZZ_CHECK(getxattr(path.c_str(), "user.position", written, sizeof written) == 8);
		FUZZ_CHECK(std::memcmp(written, stored, 8) == 0);
	}

	for (const BRect& screen : kScreens) {
		const BRect frame = opened_frame(corner, screen);
		FUZZ_CHECK(screen.Contains(frame.LeftTop()));
		FUZZ_CHECK(std::fabs(frame.Width() - kWindowSize.Width()) <= 0.125f);
		FUZZ_CHECK(std::fabs(frame.Height() - kWindowSize.Height()) <= 0.125f);
		// A moved window lands 20 right of and 40 below the screen's corner, up to the rounding
		// of a move of up to 2^20 pixels to a float, which is at most a sixteenth of a pixel.
		if (!(frame.LeftTop() == corner)) {
			FUZZ_CHECK(std::fabs(frame.left - (screen.left + 20)) <= 0.0625f);
			FUZZ_CHECK(std::fabs(frame.top - (screen.top + 40)) <= 0.0625f);
		}

		// Quit stores the frame; the next start opens the window where it was closed.
		node.Lock();
		FUZZ_CHECK(node.WriteAttr("position", B_RAW_TYPE, 0, &frame, sizeof frame)
			== static_cast<ssize_t>(sizeof frame));
		node.Unlock();
		const BPoint reopened = read_corner(node);
		FUZZ_CHECK(reopened == frame.LeftTop());
		FUZZ_CHECK(opened_frame(reopened, screen).LeftTop() == reopened);
	}
	return 0;
}
