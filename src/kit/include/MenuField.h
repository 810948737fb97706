// A label and a pop-up menu: left of the divider the label, right of it the marked item's label,
// or the menu's title when no item is marked. A click, Space or Down opens the menu.
#pragma once

#include <View.h>

#include <memory>
#include <optional>
#include <string>

class BMenu;

class BMenuField : public BView {
public:
	// The field owns `menu`.
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BMenuField() override;

	BMenu* Menu() const { return fMenu.get(); }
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
	void AttachedToWindow() override;
	bool AcceptsFocus() const override;

protected:
	void FontChanged() override;

private:
	friend class BMenu;
	friend class kit::MenuTracker;
	friend class kit::WindowCore;

	// The raised box right of the divider that shows the menu's label, in view coordinates.
	BRect MenuBox() const;
	void MenuChanged(bool structural, bool labelMayChange);
	void Relayout();

	std::string fLabel;
	std::unique_ptr<BMenu> fMenu;
	float fDivider = 0;
	bool fEnabled = true;
	// The menu's label as the field last showed it; none before the menu first changed.
	std::optional<std::string> fShownMenuLabel;
};
