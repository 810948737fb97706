// Kit-internal: the loopers of the application's windows, so that the application can reach its
// windows (to bring them forward on a second launch) without knowing the interface kit.
#pragma once

#include <functional>

class BLooper;

namespace kit {

void AddWindowLooper(BLooper* window);
void RemoveWindowLooper(BLooper* window);
// Calls `visit` for each registered window while the list is locked; `visit` must not block.
void ForEachWindowLooper(const std::function<void(BLooper*)>& visit);

}  // namespace kit
