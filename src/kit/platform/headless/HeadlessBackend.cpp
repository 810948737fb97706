/*
 * Stands in for a display by keeping everything in memory. The backend makes windows, and windows
 * make pop-ups; both copy the pixels put into them to an image of the frame's size, which
 * ShownPixels hands out. Focus changes and selection answers go back through the window's event
 * sink, from inside the call that causes them. Selection texts sit in one store behind a mutex,
 * shared by the windows and the two free functions at the end.
 */
#include "HeadlessBackend.h"

#include <cmath>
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
		// Kept apart from the text, so that setting an empty string still counts as set.
		fOwned[Index(which)] = true;
	}

	bool Get(Selection which, std::string* text)
	{
		// One lock covers both reads: the text and the flag belong to the same Set.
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

// What a headless surface shows: the pixels put into it, in an image of its size.
class ShownImage {
public:
	ShownImage() = default;
	~ShownImage()
	{
		if (fImage != nullptr)
			cairo_surface_destroy(fImage);
	}

	ShownImage(const ShownImage&) = delete;
	ShownImage& operator=(const ShownImage&) = delete;

	void Put(BRect frame, cairo_surface_t* pixels, BPoint origin, BRect rect)
	{
		// A BRect includes its right and bottom edges: a frame from 0 to 1023 is 1024 pixels wide.
		const int width = static_cast<int>(frame.Width() + 1);
		const int height = static_cast<int>(frame.Height() + 1);
		// A new size starts a new, fully transparent image, and earlier pixels are not carried
		// over. Moving the frame keeps its size and so its image.
		if (fImage == nullptr || cairo_image_surface_get_width(fImage) != width
			|| cairo_image_surface_get_height(fImage) != height) {
			if (fImage != nullptr)
				cairo_surface_destroy(fImage);
			fImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
		}
		cairo_t* cr = cairo_create(fImage);
		// SOURCE replaces the old pixels, alpha included; the default operator would blend
		// translucent pixels with what was shown before.
		cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
		cairo_set_source_surface(cr, pixels, origin.x, origin.y);
		// Rounds outwards to whole pixels, with the last one included: left 10.5 and right 20.2
		// give 10 and 21, a width of 12.
		cairo_rectangle(cr, std::floor(rect.left), std::floor(rect.top),
			std::ceil(rect.right) - std::floor(rect.left) + 1,
			std::ceil(rect.bottom) - std::floor(rect.top) + 1);
		cairo_fill(cr);
		cairo_destroy(cr);
	}

	// Null until the first Put. The image stays owned here, and a Put after a change of size
	// destroys it, so a caller must not hold on to it.
	cairo_surface_t* Image() const { return fImage; }

private:
	cairo_surface_t* fImage = nullptr;
};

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
	void PutPixels(cairo_surface_t* pixels, BPoint origin, BRect rect) override
	{
		fShownImage.Put(fFrame, pixels, origin, rect);
	}
	void ShowPixels(std::span<const BRect>) override {}
	cairo_surface_t* ShownPixels() const override { return fShownImage.Image(); }

protected:
	BRect fFrame;
	bool fShown = false;
	ShownImage fShownImage;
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
	void PutPixels(cairo_surface_t* pixels, BPoint origin, BRect rect) override
	{
		fShownImage.Put(fFrame, pixels, origin, rect);
	}
	void ShowPixels(std::span<const BRect>) override {}
	cairo_surface_t* ShownPixels() const override { return fShownImage.Image(); }
	void SetTitle(const char*) override {}

	void Activate() override
	{
		// A hidden window cannot take the focus, so activating it reports nothing.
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
		// Get has released the store's mutex by now, so the sink may set or read a selection from
		// within this call without a deadlock.
		fSink.SelectionText(which, found, text);
	}

	void SyncDone(uint64) override {}

private:
	// Not owned: the sink must outlive the window.
	BackendEventSink& fSink;
	BRect fFrame;
	bool fShown = false;
	ShownImage fShownImage;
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
