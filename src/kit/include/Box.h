// A framed group of views with a label in its top edge: a text, or a view that the box owns.
#pragma once

#include <View.h>

#include <string>

class BBox : public BView {
public:
	BBox(BRect frame, const char* name = nullptr,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		border_style border = B_FANCY_BORDER);
	~BBox() override;

	void SetBorder(border_style border);
	border_style Border() const { return fBorder; }
	void SetLabel(const char* label);
	// The box takes ownership of `labelView` and places it in its top edge.
	status_t SetLabel(BView* labelView);
	const char* Label() const;
	BView* LabelView() const { return fLabelView; }

	void Draw(BRect updateRect) override;
	void AttachedToWindow() override;

private:
	friend class BMenuField;

	// Places the label view in the top edge at its preferred size (it changes with the marked
	// item of a menu field).
	void LayoutLabelView();
	// Where the top line of the border runs.
	float BorderTop() const;

	border_style fBorder = B_FANCY_BORDER;
	std::string fLabel;
	BView* fLabelView = nullptr;
};
