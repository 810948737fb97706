// Kit-internal: an open pop-up menu, of a menu field or a context menu opened at a point. It
// lays the menu out on the screen (as tall as the screen at most, scrolling when the column is
// taller), draws only the rows that show, and follows the mouse and the keyboard until an item
// is chosen or the menu is dismissed.
// It lives on its window's thread, with the window locked, and never deletes itself: the window
// asks Finished() after each event.
#pragma once

#include "DisplayBackend.h"

#include <Rect.h>

#include <cairo.h>

#include <memory>

class BMenu;
class BMenuField;

namespace kit {

class WindowCore;

class MenuTracker {
public:
	MenuTracker(WindowCore& core, BMenuField* field, bool byKeyboard, BPoint pointer);
	// A context menu with its top-left corner at `screenWhere` (moved onto the screen), opened
	// by the press at `pointer` (window coordinates) or by a key.
	MenuTracker(WindowCore& core, BMenu* menu, BPoint screenWhere, bool byKeyboard, BPoint pointer);
	~MenuTracker();

	MenuTracker(const MenuTracker&) = delete;
	MenuTracker& operator=(const MenuTracker&) = delete;

	// The menu field whose menu this is; null for a context menu.
	BMenuField* Field() const { return fField; }
	BMenu* Menu() const;
	// The pop-up, inclusive, in screen coordinates.
	BRect Frame() const { return fFrame; }
	BackendSurface* Surface() const { return fSurface.get(); }

	// Input, with `where` in the coordinates of the field's window.
	void MouseDown(BPoint where);
	void MouseMoved(BPoint where, uint32 buttons);
	void MouseUp(BPoint where);
	void Wheel(float delta);
	void KeyDown(uint8 key);

	// True once the menu should close; Chosen() is the item to choose then, or -1.
	bool Finished() const { return fFinished; }
	int32 Chosen() const { return fChosen; }

	// The menu's items or marks changed while it is open.
	void MenuChanged(bool structural);
	// Draws what changed into the pop-up's image and presents it.
	void Paint();
	// Auto-scrolling while the pointer rests on a scroll arrow.
	bigtime_t NextWakeup() const;
	void TimerFired();

	int32 Highlighted() const;
	bool IsScrollable() const { return fScrollable; }
	// Where item `index` shows, in screen coordinates; invalid while it is scrolled away.
	BRect VisibleItemFrame(int32 index) const;
	// The turn of the mouse wheel (in notches, fractions allowed) that scrolls item `index` to
	// the middle of the rows; 0 when the menu does not scroll.
	float WheelDeltaToShow(int32 index) const;
	// A new image of the pop-up as it shows now (the caller destroys it).
	cairo_surface_t* RenderImage();

private:
	BPoint ToPopUp(BPoint windowPoint) const;
	// The rows between the scroll arrows, in the pop-up's coordinates.
	BRect ContentArea() const;
	// The item under a pop-up point, or -1.
	int32 ItemAtPoint(BPoint local) const;
	float MaxScroll() const;
	void ScrollTo(float offset);
	void ScrollToShow(int32 index);
	void Highlight(int32 index);
	// The next selectable item from `from` in `direction` (+1 or -1), or -1.
	int32 NextSelectable(int32 from, int32 direction) const;
	int32 VisibleRows() const;
	void Finish(int32 chosen);
	void Render(cairo_surface_t* image);
	void UpdateAutoScroll(BPoint local);
	// Shows the pop-up at fFrame, its rows from the highlighted item on.
	void Open(bool byKeyboard, BPoint pointer, int32 first);

	WindowCore& fCore;
	BMenuField* fField = nullptr;
	BMenu* fMenu = nullptr;
	std::unique_ptr<BackendSurface> fSurface;
	cairo_surface_t* fImage = nullptr;
	BRect fFrame;
	float fScroll = 0;
	bool fScrollable = false;
	bool fDirty = true;
	bool fFinished = false;
	int32 fChosen = -1;
	// Mouse state: the press that opened the menu, and whether the pointer has left its spot.
	bool fButtonHeld = false;
	BPoint fPressPoint;
	bool fMovedSincePress = false;
	int fAutoScroll = 0;
	bigtime_t fNextAutoScroll = 0;
};

}  // namespace kit
