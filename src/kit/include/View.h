// A rectangle of a window that draws itself and takes input; views form a tree.
#pragma once

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include <memory>
#include <vector>

class BWindow;
class BMessage;

namespace kit {
class MenuTracker;
class Painter;
class WindowCore;
}  // namespace kit

class BView : public BHandler {
public:
	// `frame` is in the parent's coordinates.
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	~BView() override;

	// The view owns its children and deletes them with itself.
	void AddChild(BView* child, BView* sibling = nullptr);
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* Parent() const { return fParent; }
	BWindow* Window() const { return fWindow; }

	// Hooks, called on the window's thread with the window locked.
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void Pulse();
	// The size the view takes whatever its frame says (controls take their own height).
	virtual void GetPreferredSize(float* width, float* height);

	bool IsFocus() const;
	// Frame in the parent's coordinates and bounds in the view's own (left and top at 0,
	// unless the view scrolls).
	BRect Frame() const;
	BRect Bounds() const;
	void MoveBy(float dx, float dy);
	void MoveTo(BPoint where);
	void ResizeBy(float dx, float dy);
	void ResizeTo(float width, float height);

	BPoint ConvertToScreen(BPoint p) const;
	BPoint ConvertFromScreen(BPoint p) const;
	BRect ConvertToScreen(BRect r) const;
	BRect ConvertFromScreen(BRect r) const;
	BPoint ConvertToParent(BPoint p) const;
	BPoint ConvertFromParent(BPoint p) const;

	uint32 ResizingMode() const { return fResizingMode; }
	uint32 Flags() const { return fFlags; }
	void SetFlags(uint32 flags);
	bool IsHidden() const;
	void Hide();
	void Show();

	void SetViewColor(rgb_color color);
	void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	rgb_color ViewColor() const { return fViewColor; }
	void SetHighColor(rgb_color color);
	rgb_color HighColor() const { return fHighColor; }
	void SetLowColor(rgb_color color);
	rgb_color LowColor() const { return fLowColor; }

	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	float StringWidth(const char* text) const;

	// Asks for a redraw of the whole view, or of `rect` in the view's coordinates.
	void Invalidate();
	void Invalidate(BRect rect);

	// Drawing, valid only inside Draw.
	void StrokeRect(BRect rect);
	void FillRect(BRect rect);
	void StrokeLine(BPoint from, BPoint to);
	void DrawString(const char* text, BPoint baseline);

	// Kit-internal: the painter valid while Draw runs.
	kit::Painter* CurrentPainter() const { return fPainter; }

	// Kit-internal: whether a click or Tab may give the view the keyboard focus.
	virtual bool AcceptsFocus() const;

protected:
	// Called by the window when the view becomes or stops being its focus.
	virtual void FocusChanged(bool focused);
	const BFont& CurrentFont() const { return fFont; }
	// Called after SetFont; controls that take their own height fit it to the new font.
	virtual void FontChanged();
	// Makes the frame as high as GetPreferredSize says, keeping its left, top and right edges.
	void FitHeightToPreferred();
	// Takes the parent's view and low colours (controls blend into the panel they sit on).
	void AdoptParentColors();
	// Kit-internal: the window's input message being handled (for "modifiers", "clicks",
	// "buttons"), or null outside input handling.
	const BMessage* CurrentInput() const;

private:
	friend class BWindow;
	friend class kit::WindowCore;
	friend class kit::MenuTracker;

	void AttachTree(BWindow* window);
	void DetachTree();
	BPoint ConvertToWindow(BPoint p) const;
	BRect ConvertToWindow(BRect r) const;
	BPoint ConvertFromWindow(BPoint p) const;

	BWindow* fWindow = nullptr;
	BView* fParent = nullptr;
	std::vector<std::unique_ptr<BView>> fChildren;
	BRect fFrame;
	uint32 fResizingMode = 0;
	uint32 fFlags = 0;
	bool fHidden = false;
	rgb_color fViewColor = {255, 255, 255, 255};
	rgb_color fHighColor = {0, 0, 0, 255};
	rgb_color fLowColor = {255, 255, 255, 255};
	BFont fFont;
	kit::Painter* fPainter = nullptr;
	// Order of creation among all views: the order of keyboard navigation.
	uint64 fSerial = 0;
};
