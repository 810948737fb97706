// The world of the X11 backend tests: the backend on the binary's Xvfb, windows made and driven
// on the test's thread (as a BWindow's thread would), a sink that records what the backend
// reports, and a test client with XTest for the other side.
#pragma once

// GoogleTest goes before Xlib, whose macros (None, Bool) would otherwise rename its types.
#include <gtest/gtest.h>

#include <x11/X11Backend.h>

#include <XClient.h>
#include <XTestInput.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SinkEvent {
	enum Kind { Input, Close, Focus, Moved, Dismissed, SelectionText, Sync };

	Kind kind = Input;
	kit::BackendSurface* surface = nullptr;
	BMessage message;
	BRect rect;
	bool flag = false;
	BPoint point;
	kit::Selection selection = kit::Selection::Clipboard;
	std::string text;
	uint64 token = 0;
};

class RecordingSink : public kit::BackendEventSink {
public:
	void InputEvent(kit::BackendSurface& surface, const BMessage& message) override;
	void CloseRequested() override;
	void FocusEvent(bool focused) override;
	void FrameMoved(BPoint leftTop) override;
	void PopUpDismissed(kit::BackendSurface& popUp) override;
	void SelectionText(kit::Selection which, bool found, const std::string& text) override;
	void SyncRequested(uint64 token) override;

	// The events of `kind` recorded so far; input events also by message code.
	std::vector<SinkEvent> Of(SinkEvent::Kind kind) const;
	std::vector<SinkEvent> Inputs(uint32 what) const;
	void Clear() { fEvents.clear(); }

	// When set, answers every sync request at once through this window, like the kit when idle.
	kit::BackendWindow* answerSyncs = nullptr;

private:
	std::vector<SinkEvent> fEvents;
};

class X11BackendTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;
	// Makes the backend and the test client on `displayName` (SetUp: the binary's Xvfb).
	void Connect(const std::string& displayName);

	std::unique_ptr<kit::BackendWindow> MakeWindow(BRect frame,
		kit::WindowKind kind = kit::WindowKind::Normal, const std::string& title = "Test");
	// Shows `window` and waits until the server has it mapped.
	Window ShowAndFind(kit::BackendWindow& window, const std::string& title = "Test");

	// Dispatches the window's events into `sink` until `done` holds; false after the watchdog.
	bool PumpUntil(kit::BackendWindow& window, const std::function<bool()>& done);
	// Dispatches until the window has answered a ping from the test client: everything sent
	// before has then been reported to the sink.
	bool Settle(kit::BackendWindow& window, Window handle);

	std::unique_ptr<kit::DisplayBackend> backend;
	std::unique_ptr<kit::testing::XClient> client;
	std::unique_ptr<kit::testing::XTestInput> input;
	RecordingSink sink;
};
