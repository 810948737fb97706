#include "HeadlessBackend.h"

#include <mutex>

namespace kit {
namespace {

// The size of the screen that headless windows and menus live on.
constexpr BRect kHeadlessScreen(0, 0, 1023, 767);

class SelectionStore {
public:
	void Set(Selection which, const std::string& text)
	{
		std::lock_guard lock(fMutex);
		fTexts[Index(which)] = text;
		fOwned[Index(which)] = true;
	}

	bool Get(Selection which, std::string* text)
	{
		std::lock_guard lock(fMutex);
		*text = fTexts[Index(which)];
		return fOwned[Index(which)];
	}

private:
	static int Index(Selection which) { return which == Selection::Clipboard ? 0 : 1; }

	std::mutex fMutex;
	std::string fTexts[2];
	bool fOwned[2] = {false, false};
};

SelectionStore& Selections()
{
	static SelectionStore store;
	return store;
}

class HeadlessSurface : public BackendSurface {
public:
	explicit HeadlessSurface(BRect frame)
		: fFrame(frame)
	{
	}

	void Show() override { fShown = true; }
	void Hide() override { fShown = false; }
	void MoveTo(BPoint leftTop) override { fFrame.OffsetTo(leftTop); }
	BRect Frame() const override { return fFrame; }
	using BackendSurface::Present;
	void Present(cairo_surface_t*, std::span<const BRect>) override {}

protected:
	BRect fFrame;
	bool fShown = false;
};

class HeadlessWindow : public BackendWindow {
public:
	HeadlessWindow(const WindowParams& params, BackendEventSink& sink)
		: fSink(sink),
		  fFrame(params.frame)
	{
	}

	// Without a window manager, a window that shows takes the focus and one that hides loses it.
	void Show() override
	{
		fShown = true;
		fSink.FocusEvent(true);
	}

	void Hide() override
	{
		fShown = false;
		fSink.FocusEvent(false);
	}

	void MoveTo(BPoint leftTop) override { fFrame.OffsetTo(leftTop); }
	BRect Frame() const override { return fFrame; }
	using BackendSurface::Present;
	void Present(cairo_surface_t*, std::span<const BRect>) override {}
	void SetTitle(const char*) override {}

	void Activate() override
	{
		if (fShown)
			fSink.FocusEvent(true);
	}

	int EventFd() const override { return -1; }

	// Nothing arrives from outside: input comes through the window's queue.
	void DispatchEvents() override {}
	bool PrepareToWait() override { return false; }

	std::unique_ptr<BackendSurface> CreatePopUp(BRect frame) override
	{
		return std::make_unique<HeadlessSurface>(frame);
	}

	void SetSelectionText(Selection which, const std::string& text) override
	{
		Selections().Set(which, text);
	}

	// The selections live in this process, so the answer is at hand at once.
	void RequestSelectionText(Selection which) override
	{
		std::string text;
		const bool found = Selections().Get(which, &text);
		fSink.SelectionText(which, found, text);
	}

	void SyncDone(uint64) override {}

private:
	BackendEventSink& fSink;
	BRect fFrame;
	bool fShown = false;
};

class HeadlessBackend : public DisplayBackend {
public:
	const char* Name() const override { return "headless"; }

	std::unique_ptr<BackendWindow> CreateWindow(const WindowParams& params,
		BackendEventSink& sink) override
	{
		return std::make_unique<HeadlessWindow>(params, sink);
	}

	BRect ScreenFrame() override { return kHeadlessScreen; }
	void Beep() override {}
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateHeadlessBackend()
{
	return std::make_unique<HeadlessBackend>();
}

void SetHeadlessSelection(Selection which, const std::string& text)
{
	Selections().Set(which, text);
}

bool GetHeadlessSelection(Selection which, std::string* text)
{
	return Selections().Get(which, text);
}

}  // namespace kit
