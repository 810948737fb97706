/*
 * Builds a TWindow in the test process and answers questions about its layout and its looks.
 * Middle(), Entry() and Menu() each pick a point in a view's own coordinates and pass it to At(),
 * which converts it to screen coordinates under the window's lock.
 */
#include "MainWindowModel.h"

#include <app/TApplication.h>

#include <MenuField.h>
#include <TextControl.h>
#include <View.h>
#include <WindowCore.h>

MainWindowModel::MainWindowModel()
	: fWindow(new TWindow(_window_size))
{
}

MainWindowModel::~MainWindowModel()
{
	fWindow->Lock();
	fWindow->Quit();
}

BPoint MainWindowModel::At(const BView* view, BPoint where) const
{
	fWindow->Lock();
	BPoint screen = view->ConvertToScreen(where);
	fWindow->Unlock();
	return screen;
}

BPoint MainWindowModel::Middle(const BView* view) const
{
	BRect bounds = view->Bounds();
	return At(view, BPoint(bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2));
}

BPoint MainWindowModel::Entry(const BTextControl* control) const
{
	BRect bounds = control->Bounds();
	// Halfway between the divider and the right edge: a divider at 100 and a right edge at 300
	// give x = 200.
	return At(control,
		BPoint((control->Divider() + bounds.right) / 2, bounds.top + bounds.Height() / 2));
}

BPoint MainWindowModel::Menu(const BMenuField* field) const
{
	BRect bounds = field->Bounds();
	return At(field, BPoint(field->Divider() + 20, bounds.top + bounds.Height() / 2));
}

kit::testing::CairoImage MainWindowModel::Render() const
{
	fWindow->Lock();
	kit::testing::CairoImage image(fWindow->Internals().RenderImage());
	fWindow->Unlock();
	return image;
}
