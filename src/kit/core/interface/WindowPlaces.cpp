/*
 * Keeps one process-wide list of window frames behind a mutex, keyed by an address that is only
 * compared here, never followed. Noting a known window rewrites its entry in place, so a move
 * leaves the order alone and the front entry stays the earliest noted window not yet forgotten.
 */
#include "WindowPlaces.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {

namespace {

struct Places {
	std::mutex lock;
	// In the order the windows were made.
	std::vector<std::pair<const void*, BRect>> frames;
};

Places& places()
{
	static Places all;
	return all;
}

}  // namespace

void NoteWindowFrame(const void* window, BRect frame)
{
	Places& all = places();
	std::lock_guard guard(all.lock);
	auto found = std::find_if(all.frames.begin(), all.frames.end(),
		[window](const auto& place) { return place.first == window; });
	if (found != all.frames.end())
		found->second = frame;
	else
		all.frames.emplace_back(window, frame);
}

void ForgetWindowFrame(const void* window)
{
	Places& all = places();
	std::lock_guard guard(all.lock);
	std::erase_if(all.frames, [window](const auto& place) { return place.first == window; });
}

std::optional<BRect> main_window_frame()
{
	Places& all = places();
	std::lock_guard guard(all.lock);
	if (all.frames.empty())
		return std::nullopt;
	return all.frames.front().second;
}

}  // namespace kit
