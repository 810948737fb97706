// A label and a pop-up menu: left of the divider the label, right of it the marked item's label,
// or the menu's title when no item is marked. A click, Space or Down opens the menu.
#pragma once

#include <View.h>

#include <string>

class BMenu;

class BMenuField : public BView {
public:
	// The field owns `menu`.
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BMenuField() override;

	BMenu* Menu() const { return fMenu; }
	void SetLabel(const char* label);
	const char* Label() const { return fLabel.c_str(); }
	void SetDivider(float position);
	float Divider() const { return fDivider; }
	void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }
	// The text shown right of the divider: the marked item's label or the menu's title.
	const char* MenuLabel() const;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void GetPreferredSize(float* width, float* height) override;

private:
	std::string fLabel;
	BMenu* fMenu = nullptr;
	float fDivider = 0;
	bool fEnabled = true;
};
