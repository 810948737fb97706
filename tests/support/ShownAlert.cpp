/*
 * Polls the program's window loopers until one is an alert that isn't hidden, and joins an alert's
 * text lines while holding its lock.
 */
#include "ShownAlert.h"

#include <WindowList.h>

#include <gtest/gtest.h>

BAlert* shown_alert(bigtime_t timeout)
{
	const bigtime_t deadline = system_time() + timeout;
	for (;;) {
		BAlert* found = nullptr;
		kit::ForEachWindowLooper([&](BLooper* looper) {
			if (auto* alert = dynamic_cast<BAlert*>(looper); alert != nullptr && !alert->IsHidden())
				found = alert;
		});
		if (found != nullptr)
			return found;
		// The deadline is checked after the search, so even a timeout of 0 looks once.
		if (system_time() > deadline) {
			ADD_FAILURE() << "no alert showed";
			return nullptr;
		}
		snooze(1000);
	}
}

std::string alert_text(BAlert* alert)
{
	alert->Lock();
	std::string text;
	for (const std::string& line : alert->TextLines())
		text += (text.empty() ? "" : " ") + line;
	alert->Unlock();
	return text;
}
