#include "X11WindowList.h"

#include <OS.h>

#include <algorithm>
#include <cstdint>

namespace kit {

void X11WindowList::Add(Window window)
{
	std::lock_guard lock(fMutex);
	fWindows.push_back(window);
}

void X11WindowList::Remove(Window window)
{
	std::lock_guard lock(fMutex);
	std::erase(fWindows, window);
}

Window X11WindowList::Newest() const
{
	std::lock_guard lock(fMutex);
	return fWindows.empty() ? None : fWindows.back();
}

std::vector<Window> X11WindowList::All() const
{
	std::lock_guard lock(fMutex);
	return fWindows;
}

void X11WindowList::ModalEnded(Time time)
{
	std::lock_guard lock(fMutex);
	fModalEnded = true;
	fModalEnd = time;
	fModalEndedAt = system_time();
}

bool X11WindowList::HeldBack(Time time) const
{
	// Held-back input is read as soon as its window's thread is free again: a day after the
	// end none is left. Server time is in milliseconds, compared as a signed difference, and
	// after 24 days a later time would look earlier.
	constexpr bigtime_t kHeldBackLimit = 24LL * 60 * 60 * 1000000;
	std::lock_guard lock(fMutex);
	return fModalEnded && system_time() - fModalEndedAt < kHeldBackLimit
		&& static_cast<int32_t>(static_cast<uint32_t>(time - fModalEnd)) <= 0;
}

}  // namespace kit
