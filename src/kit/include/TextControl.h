// A labelled one-line text field.
//
// Every change of the text sends the modification message, also a change made by SetText; a
// replaced non-empty text reports twice (removal, then insertion). Enter sends the invocation
// message. A disabled field cannot be edited, but its text can still be selected and copied.
#pragma once

#include <Control.h>

#include <memory>
#include <string>
#include <string_view>

class BTextControl : public BControl {
public:
	BTextControl(BRect frame, const char* name, const char* label, const char* text,
		BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BTextControl() override;

	virtual void SetText(const char* text);
	const char* Text() const { return fText.c_str(); }

	// The control owns `message`.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const { return fModificationMessage.get(); }

	// Label left of the divider, text field right of it (in the view's coordinates); at first
	// the divider leaves just room for the label.
	virtual void SetDivider(float position);
	float Divider() const { return fDivider; }

	void SetEnabled(bool enabled) override;

	// Selection as byte offsets into the text, start <= end.
	void Select(int32 start, int32 end);
	void SelectAll();
	void GetSelection(int32* start, int32* end) const;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void GetPreferredSize(float* width, float* height) override;
	// Selectable and copyable even when disabled.
	bool AcceptsFocus() const override;

protected:
	void FocusChanged(bool focused) override;

private:
	friend class kit::WindowCore;

	enum class Report { No, Yes };

	// Every change of the text goes through here: the range is clamped to the text and to
	// character boundaries, the removal and the insertion are each reported once.
	void Replace(int32 begin, int32 end, std::string_view text, Report report = Report::Yes);
	void ReportChange();
	void InsertPasted(const std::string& text);
	void Copy();
	void OfferPrimary();
	bool EditKey(uint8 key, uint32 modifiers, const char* bytes, int32 numBytes);
	void MoveCaret(int32 offset, bool extend);
	BRect TextBox() const;
	// Inside the sunken frame: all that editing changes (the text, the selection, the caret).
	BRect EditedArea() const;
	void InvalidateEdited();
	BRect TextArea() const;
	int32 OffsetAt(float x) const;
	void ScrollToCaret();
	std::string SelectedText() const;

	std::string fText;
	std::unique_ptr<BMessage> fModificationMessage;
	float fDivider = 0;
	// Selection from the anchor (where it began) to the caret (where it ends); equal when empty.
	int32 fAnchor = 0;
	int32 fCaret = 0;
	float fScroll = 0;
	bool fTracking = false;
};
