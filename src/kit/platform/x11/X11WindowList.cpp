#include "X11WindowList.h"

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
}

bool X11WindowList::HeldBack(Time time) const
{
	std::lock_guard lock(fMutex);
	// Server time is in milliseconds and wraps after 49 days: compared as a signed difference.
	return fModalEnded && static_cast<int32_t>(static_cast<uint32_t>(time - fModalEnd)) <= 0;
}

}  // namespace kit
