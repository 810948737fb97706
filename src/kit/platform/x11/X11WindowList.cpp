#include "X11WindowList.h"

#include <algorithm>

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

}  // namespace kit
