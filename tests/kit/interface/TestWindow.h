// A shown window for interface tests: it records the codes of the messages its MessageReceived
// gets (checking that each arrives with the window locked, one at a time) and quits itself when
// the test ends.
#pragma once

#include <KitTesting.h>
#include <MenuTracker.h>
#include <WindowCore.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

class TestWindow : public BWindow {
public:
	explicit TestWindow(BRect frame = BRect(100, 100, 399, 249), const char* title = "Test")
		: BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_ASYNCHRONOUS_CONTROLS)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		EXPECT_TRUE(IsLocked());
		EXPECT_EQ(fInside.fetch_add(1), 0) << "two messages handled at once";
		{
			std::lock_guard lock(fMutex);
			fCodes.push_back(message->what);
		}
		fInside.fetch_sub(1);
	}

	std::vector<uint32> Codes() const
	{
		std::lock_guard lock(fMutex);
		return fCodes;
	}

	int Count(uint32 code) const
	{
		std::lock_guard lock(fMutex);
		int count = 0;
		for (uint32 c : fCodes)
			count += c == code;
		return count;
	}

	void Forget()
	{
		std::lock_guard lock(fMutex);
		fCodes.clear();
	}

private:
	mutable std::mutex fMutex;
	std::vector<uint32> fCodes;
	std::atomic<int> fInside{0};
};

// Owns a window for the length of a test and quits it (locked) at the end.
template <typename Window = TestWindow>
class WindowHolder {
public:
	template <typename... Args>
	explicit WindowHolder(Args&&... args)
		: fWindow(new Window(std::forward<Args>(args)...))
	{
	}
	~WindowHolder()
	{
		if (fWindow->Lock())
			fWindow->Quit();
	}
	WindowHolder(const WindowHolder&) = delete;
	WindowHolder& operator=(const WindowHolder&) = delete;

	Window* operator->() const { return fWindow; }
	Window* get() const { return fWindow; }

	// Shows the window and waits until it has settled.
	void Show()
	{
		fWindow->Show();
		ASSERT_TRUE(kit::testing::WaitIdle(fWindow));
	}

private:
	Window* fWindow;
};
