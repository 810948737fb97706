/*
 * Keeps one process-wide list of loopers behind a mutex, where a second add of the same looper
 * changes nothing and removing an absent one is harmless.
 */
#include "WindowList.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kit {

namespace {

std::mutex sWindowsMutex;
std::vector<BLooper*> sWindows;

}  // namespace

void AddWindowLooper(BLooper* window)
{
	std::lock_guard<std::mutex> lock(sWindowsMutex);
	if (std::find(sWindows.begin(), sWindows.end(), window) == sWindows.end())
		sWindows.push_back(window);
}

void RemoveWindowLooper(BLooper* window)
{
	std::lock_guard<std::mutex> lock(sWindowsMutex);
	sWindows.erase(std::remove(sWindows.begin(), sWindows.end(), window), sWindows.end());
}

void ForEachWindowLooper(const std::function<void(BLooper*)>& visit)
{
	// The mutex is not recursive, so `visit` must not add or remove loopers.
	std::lock_guard<std::mutex> lock(sWindowsMutex);
	for (BLooper* window : sWindows)
		visit(window);
}

}  // namespace kit
