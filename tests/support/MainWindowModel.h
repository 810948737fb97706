// The program's main window built in the test's own process, headless, from the same code and
// the same screen and settings as the program under test: it tells where each control lies on
// the screen, and how the window should look.
#pragma once

#include <app/TWindow.h>

#include <XScreenshot.h>

#include <Point.h>

class BMenuField;
class BTextControl;
class BView;

class MainWindowModel {
public:
	// Builds the window at the frame the program uses when no position is stored.
	MainWindowModel();
	~MainWindowModel();

	MainWindowModel(const MainWindowModel&) = delete;
	MainWindowModel& operator=(const MainWindowModel&) = delete;

	TWindow* Window() const { return fWindow; }

	// Screen points a person would click: the middle of a view, the middle of a text control's
	// editable part, the middle of a menu field's menu part, a point of a view (its coordinates).
	BPoint Middle(const BView* view) const;
	BPoint Entry(const BTextControl* control) const;
	BPoint Menu(const BMenuField* field) const;
	BPoint At(const BView* view, BPoint where) const;

	// The window as the kit draws it now.
	kit::testing::CairoImage Render() const;

private:
	TWindow* fWindow = nullptr;
};
