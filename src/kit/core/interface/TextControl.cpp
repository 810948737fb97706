/*
 * Edits one line of text beside an optional label. The text is UTF-8, and the anchor and caret are
 * byte offsets into it whose lower and upper ends form the selection; they are equal when nothing
 * is selected. Typing, deleting, pasting and SetText all change the text through Replace, which
 * cleans it, reports it, and places the caret. After any move of the caret ScrollToCaret must run,
 * since hit testing and drawing both subtract the same fScroll. Finished selections are also
 * offered as the primary selection, apart from the clipboard.
 */
#include <TextControl.h>

#include "FontCache.h"
#include "Look.h"
#include "Painter.h"
#include "Utf8.h"
#include "WindowCore.h"

#include <Window.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Pixels between the field's frame and its text.
constexpr float kTextInset = 3;
// Room between a label and the field when the divider is left where the label puts it.
constexpr float kLabelGap = 5;
// Pixels above and below a line of text inside the field.
constexpr float kVerticalPadding = 6;

// One line of text as the field holds it: valid UTF-8, line breaks and tabs turned into spaces,
// other control characters dropped (a pasted "1920\n" becomes "1920 ", not two lines).
std::string SingleLine(std::string_view text)
{
	std::string valid = kit::ValidUtf8(text);
	std::string line;
	line.reserve(valid.size());
	for (size_t i = 0; i < valid.size(); i++) {
		const auto byte = static_cast<unsigned char>(valid[i]);
		// The first half of a "\r\n" pair is skipped so that the pair becomes one space, not two.
		if (byte == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n')
			continue;
		if (byte == '\n' || byte == '\r' || byte == '\t')
			line += ' ';
		else if (byte >= 0x20 && byte != 0x7f)
			line += static_cast<char>(byte);
	}
	return line;
}

bool IsWordByte(char c)
{
	// All bytes of a multi-byte character are 0x80 or above, so counting them as word bytes keeps
	// accented words whole and never ends a selection inside a character. The unsigned byte is
	// also what isalnum requires.
	const auto byte = static_cast<unsigned char>(c);
	return byte >= 0x80 || std::isalnum(byte) || c == '_' || c == '.' || c == '-';
}

}  // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
	BMessage* message, uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags),
	  fText(SingleLine(text != nullptr ? text : ""))
{
	fAnchor = fCaret = static_cast<int32>(fText.size());
	if (Label()[0] != '\0')
		fDivider = std::ceil(StringWidth(Label())) + kLabelGap;
	FitHeightToPreferred();
}

BTextControl::~BTextControl() = default;

void BTextControl::SetText(const char* text)
{
	// A replacement is reported even when the new text equals the old: the window parses
	// the field again on every report.
	Replace(0, static_cast<int32>(fText.size()), text != nullptr ? text : "");
}

void BTextControl::SetModificationMessage(BMessage* message)
{
	fModificationMessage.reset(message);
}

void BTextControl::SetDivider(float position)
{
	position = std::max(0.0f, position);
	if (position == fDivider)
		return;
	fDivider = position;
	Invalidate();
}

void BTextControl::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
}

void BTextControl::Select(int32 start, int32 end)
{
	const auto size = static_cast<int32>(fText.size());
	// Offsets are clamped first and then moved to the start of a character, so that neither end
	// splits a multi-byte one.
	start = kit::CharacterStart(fText, std::clamp(start, 0, size));
	end = kit::CharacterStart(fText, std::clamp(end, 0, size));
	if (start > end)
		std::swap(start, end);
	// The caret goes to the upper end, so that is the end scrolled into view.
	fAnchor = start;
	fCaret = end;
	ScrollToCaret();
	InvalidateEdited();
}

void BTextControl::SelectAll()
{
	Select(0, static_cast<int32>(fText.size()));
}

void BTextControl::GetSelection(int32* start, int32* end) const
{
	if (start != nullptr)
		*start = std::min(fAnchor, fCaret);
	if (end != nullptr)
		*end = std::max(fAnchor, fCaret);
}

void BTextControl::Replace(int32 begin, int32 end, std::string_view text, Report report)
{
	const auto size = static_cast<int32>(fText.size());
	begin = kit::CharacterStart(fText, std::clamp(begin, 0, size));
	end = kit::CharacterStart(fText, std::clamp(end, 0, size));
	if (begin > end)
		std::swap(begin, end);
	const std::string insertion = SingleLine(text);
	// Erasing and inserting are reported separately: typing over a selection posts two messages,
	// an insertion without a selection posts one, and replacing nothing with nothing posts none.
	if (end > begin) {
		fText.erase(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
		if (report == Report::Yes)
			ReportChange();
	}
	if (!insertion.empty()) {
		fText.insert(static_cast<size_t>(begin), insertion);
		if (report == Report::Yes)
			ReportChange();
	}
	// Counted in the cleaned text, whose length may differ from what was passed: "a\r\n" at offset
	// 2 inserts 2 bytes and leaves the caret at 4.
	fAnchor = fCaret = begin + static_cast<int32>(insertion.size());
	ScrollToCaret();
	InvalidateEdited();
}

void BTextControl::ReportChange()
{
	// The stored message is posted as it is, without the text; the receiver has to ask the field
	// for it.
	if (fModificationMessage != nullptr && Window() != nullptr)
		Window()->PostMessage(fModificationMessage.get());
}

void BTextControl::InsertPasted(const std::string& text)
{
	// Replace does not look at the enabled state, so each path for a person's input has to check
	// it, as here.
	if (!IsEnabled())
		return;
	int32 start = 0;
	int32 end = 0;
	GetSelection(&start, &end);
	Replace(start, end, text);
}

std::string BTextControl::SelectedText() const
{
	int32 start = 0;
	int32 end = 0;
	GetSelection(&start, &end);
	return fText.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

void BTextControl::Copy()
{
	// An empty selection leaves the clipboard's present content in place.
	if (fAnchor == fCaret || Window() == nullptr)
		return;
	Window()->Internals().SetSelectionText(kit::Selection::Clipboard, SelectedText());
}

void BTextControl::OfferPrimary()
{
	// A plain click, which selects nothing, must not wipe out text offered earlier.
	if (fAnchor == fCaret || Window() == nullptr)
		return;
	Window()->Internals().SetSelectionText(kit::Selection::Primary, SelectedText());
}

void BTextControl::MoveCaret(int32 offset, bool extend)
{
	fCaret = std::clamp(offset, 0, static_cast<int32>(fText.size()));
	// When extending, the anchor stays and the selection spans from it in either direction: anchor
	// 5 and caret 2 select bytes 2 to 5.
	if (!extend)
		fAnchor = fCaret;
	else
		OfferPrimary();
	ScrollToCaret();
	InvalidateEdited();
}

void BTextControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0)
		return;
	// The key bytes do not say which modifiers are held; those come from the input message being
	// handled, and count as none without one.
	const BMessage* input = CurrentInput();
	const auto modifiers = static_cast<uint32>(input != nullptr ? input->GetInt32("modifiers", 0)
																: 0);
	const auto key = static_cast<uint8>(bytes[0]);
	if (!EditKey(key, modifiers, bytes, numBytes))
		BControl::KeyDown(bytes, numBytes);
}

bool BTextControl::EditKey(uint8 key, uint32 modifiers, const char* bytes, int32 numBytes)
{
	const bool shift = (modifiers & B_SHIFT_KEY) != 0;
	const bool shortcut = (modifiers & (B_CONTROL_KEY | B_COMMAND_KEY)) != 0;
	int32 start = 0;
	int32 end = 0;
	GetSelection(&start, &end);
	const bool selection = start != end;

	// Shortcuts are settled before the plain keys, or Control with a letter would type it. Any
	// other key held with Control or Command, arrows included, is passed on to BControl.
	if (shortcut) {
		switch (std::tolower(key)) {
			case 'a':
				SelectAll();
				OfferPrimary();
				return true;
			case 'c':
				Copy();
				return true;
			case 'x':
				// The text is copied before Replace removes it; a disabled field copies without
				// cutting.
				Copy();
				if (IsEnabled() && selection)
					Replace(start, end, "");
				return true;
			case 'v':
				if (IsEnabled() && Window() != nullptr)
					Window()->Internals().RequestPaste(this, kit::Selection::Clipboard);
				return true;
			default:
				return false;
		}
	}

	switch (key) {
		case B_LEFT_ARROW:
			// Without Shift an arrow only collapses a selection to its own side: with bytes 2 to 5
			// selected, left goes to 2 and right to 5.
			if (selection && !shift)
				MoveCaret(start, false);
			else
				MoveCaret(kit::PreviousCharacter(fText, fCaret), shift);
			return true;
		case B_RIGHT_ARROW:
			if (selection && !shift)
				MoveCaret(end, false);
			else
				MoveCaret(kit::NextCharacter(fText, fCaret), shift);
			return true;
		case B_HOME:
			MoveCaret(0, shift);
			return true;
		case B_END:
			MoveCaret(static_cast<int32>(fText.size()), shift);
			return true;
		case B_BACKSPACE:
			// Without a selection, start and end both equal the caret, so this removes from the
			// previous character up to the caret; Delete mirrors it on the other side.
			if (IsEnabled())
				Replace(selection ? start : kit::PreviousCharacter(fText, fCaret), end, "");
			return true;
		case B_DELETE:
			if (IsEnabled())
				Replace(start, selection ? end : kit::NextCharacter(fText, fCaret), "");
			return true;
		case B_ENTER:
			Invoke();
			return true;
		default:
			break;
	}
	// Control characters not handled above, such as Tab and Escape, go to BControl. The first byte
	// of a multi-byte character is above 0x7f and passes as text.
	if (key < 0x20 || key == 0x7f)
		return false;
	if (IsEnabled())
		Replace(start, end, std::string_view(bytes, static_cast<size_t>(numBytes)));
	// A disabled field uses up typed characters as well, without changing.
	return true;
}

BRect BTextControl::TextBox() const
{
	BRect bounds = Bounds();
	// A divider beyond the right edge is held there, so the box does not turn inside out.
	return BRect(std::min(fDivider, bounds.right), bounds.top, bounds.right, bounds.bottom);
}

BRect BTextControl::EditedArea() const
{
	return TextBox().InsetByCopy(2, 2);
}

void BTextControl::InvalidateEdited()
{
	// An edit redraws only the inside of the box, which lets Draw skip the label and the frame; a
	// box too small to have an inside is redrawn whole.
	const BRect area = EditedArea();
	if (area.IsValid())
		Invalidate(area);
	else
		Invalidate();
}

BRect BTextControl::TextArea() const
{
	BRect area = TextBox();
	area.InsetBy(kTextInset, 2);
	return area;
}

int32 BTextControl::OffsetAt(float x) const
{
	const std::vector<float> offsets = kit::CharacterOffsets(kit::StyleOf(CurrentFont()),
		CurrentFont().Size(), fText);
	const float local = x - TextArea().left + fScroll;
	const auto size = static_cast<int32>(fText.size());
	int32 best = 0;
	float bestDistance = std::abs(local);
	// Finds the nearest character boundary, stopping as soon as the distance no longer shrinks,
	// which relies on offsets that grow from left to right. With boundaries at 0, 8 and 16 and the
	// pointer at 11, the distances 11, 3 and 5 choose the one at 8.
	for (int32 i = kit::NextCharacter(fText, 0); i > best; i = kit::NextCharacter(fText, i)) {
		const float distance = std::abs(local - offsets[i]);
		if (distance >= bestDistance)
			break;
		best = i;
		bestDistance = distance;
		if (i == size)
			break;
	}
	return best;
}

void BTextControl::ScrollToCaret()
{
	// A field that is not being edited shows the start of its text.
	if (!IsFocus()) {
		fScroll = 0;
		return;
	}
	const std::vector<float> offsets = kit::CharacterOffsets(kit::StyleOf(CurrentFont()),
		CurrentFont().Size(), fText);
	const float visible = std::max(1.0f, TextArea().Width());
	const float caret = offsets[fCaret];
	const float width = offsets.back();
	// Scrolls no further than needed: with 100 pixels visible and the caret at 130, the scroll
	// becomes 30.
	if (caret - fScroll > visible)
		fScroll = caret - visible;
	if (caret < fScroll)
		fScroll = caret;
	// After a deletion the text may end left of the visible edge; the clamp pulls it back so that
	// no empty room is left on the right while text is hidden on the left.
	fScroll = std::clamp(fScroll, 0.0f, std::max(0.0f, width - visible));
}

void BTextControl::MouseDown(BPoint where)
{
	const BMessage* input = CurrentInput();
	const int32 clicks = input != nullptr ? input->GetInt32("clicks", 1) : 1;
	const auto buttons = static_cast<uint32>(input != nullptr ? input->GetInt32("buttons", 0) : 0);
	const auto modifiers = static_cast<uint32>(input != nullptr ? input->GetInt32("modifiers", 0)
																: 0);
	// Focus is taken before the pointer is turned into an offset, because gaining it can change
	// fScroll through FocusChanged, and OffsetAt depends on fScroll.
	MakeFocus(true);
	const int32 offset = OffsetAt(where.x);
	// The middle button puts the caret under the pointer first, so the primary selection is pasted
	// there and replaces nothing.
	if ((buttons & B_TERTIARY_MOUSE_BUTTON) != 0) {
		MoveCaret(offset, false);
		if (IsEnabled() && Window() != nullptr)
			Window()->Internals().RequestPaste(this, kit::Selection::Primary);
		return;
	}
	if (clicks >= 3) {
		SelectAll();
		OfferPrimary();
		return;
	}
	if (clicks == 2) {
		int32 start = offset;
		int32 end = offset;
		// Grows the selection both ways over word bytes, so a double click in "file-1.txt" takes
		// the whole name; between two spaces it selects nothing.
		while (start > 0 && IsWordByte(fText[start - 1]))
			start--;
		while (end < static_cast<int32>(fText.size()) && IsWordByte(fText[end]))
			end++;
		Select(start, end);
		OfferPrimary();
		return;
	}
	MoveCaret(offset, (modifiers & B_SHIFT_KEY) != 0);
	// Only a single press starts a drag, so moving the mouse after a double or triple click does
	// not disturb that selection.
	fTracking = true;
}

void BTextControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fTracking)
		return;
	const int32 offset = OffsetAt(where.x);
	if (offset == fCaret)
		return;
	// The anchor stays where the press put it. The primary selection is offered once, on release,
	// and not at each step of the drag.
	fCaret = offset;
	ScrollToCaret();
	InvalidateEdited();
}

void BTextControl::MouseUp(BPoint)
{
	if (!fTracking)
		return;
	fTracking = false;
	OfferPrimary();
}

void BTextControl::MakeFocus(bool focus)
{
	BControl::MakeFocus(focus);
}

bool BTextControl::AcceptsFocus() const
{
	return true;
}

void BTextControl::FocusChanged(bool focused)
{
	// A drag cannot outlive the focus; the scroll then returns to the start of the text once the
	// field is no longer focused.
	if (!focused)
		fTracking = false;
	ScrollToCaret();
	Invalidate();
}

void BTextControl::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = Frame().Width();
	if (height != nullptr)
		*height = kit::look::LineHeight(CurrentFont()) + kVerticalPadding - 1;
}

void BTextControl::Draw(BRect updateRect)
{
	kit::Painter* painter = CurrentPainter();
	if (painter == nullptr)
		return;
	const BRect bounds = Bounds();
	const rgb_color panel = ViewColor();
	const bool enabled = IsEnabled();
	// The focus ring, the caret and the selection show only in an active window, though the field
	// keeps its focus and selection while the window is inactive.
	const bool active = Window() != nullptr && Window()->IsActive();
	const bool focused = IsFocus() && active;
	const float baseline = kit::look::CenteredBaseline(CurrentFont(), bounds);

	// The label lies left of the divider, where an edit of the text changes nothing.
	if (fDivider > 0 && Label()[0] != '\0' && updateRect.left < std::ceil(fDivider)) {
		painter->PushClip(BRect(0, 0, fDivider - 1, bounds.bottom));
		painter->SetColor(enabled ? kit::look::Text()
								  : kit::look::Disabled(kit::look::Text(), panel));
		painter->DrawString(CurrentFont(), Label(), BPoint(0, baseline));
		painter->PopClip();
	}

	const BRect box = TextBox();
	// Insetting by 2 on each side leaves at least one column only from a Width() of 4 on; below
	// that there is no inside to paint.
	if (!box.IsValid() || box.Width() < 4)
		return;
	const rgb_color background = enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
										 : kit::look::Tint(panel, kit::look::kLighten1);
	BRect inside = box.InsetByCopy(2, 2);
	// The frame and the focus ring lie around the inside, on whole pixels when the box does:
	// an update within the inside does not reach them.
	const bool wholePixels = std::floor(box.left) == box.left && std::floor(box.top) == box.top
		&& std::floor(box.right) == box.right && std::floor(box.bottom) == box.bottom;
	const bool frameReached = !wholePixels || !inside.Contains(updateRect);
	if (frameReached)
		kit::look::SunkenFrame(*painter, box, panel);
	painter->SetColor(background);
	painter->FillRect(inside);
	if (focused && frameReached) {
		painter->SetColor(kit::look::Focus());
		painter->StrokeRect(box.InsetByCopy(1, 1));
	}

	const BRect area = TextArea();
	// Scrolled text begins left of the field and long text runs past its right edge; this clip
	// keeps both off the frame and the label.
	painter->PushClip(inside);
	const std::vector<float> offsets = kit::CharacterOffsets(kit::StyleOf(CurrentFont()),
		CurrentFont().Size(), fText);
	const float x = area.left - fScroll;
	int32 start = 0;
	int32 end = 0;
	GetSelection(&start, &end);
	if (focused && start != end) {
		painter->SetColor(kit::look::Tint(background, kit::look::kDarken2));
		// The last column belongs to the next character, since rectangles include their right
		// edge: offsets 10 to 25 fill columns 10 to 24.
		painter->FillRect(BRect(x + offsets[start], inside.top + 1, x + offsets[end] - 1,
			inside.bottom - 1));
	}
	const rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	painter->SetColor(enabled ? text : kit::look::Disabled(text, background));
	painter->DrawString(CurrentFont(), fText, BPoint(x, baseline));
	if (focused && enabled && start == end) {
		// Rounded down to a whole column so that the caret is a sharp line and not a blur across
		// two.
		const float caret = std::floor(x + offsets[fCaret]);
		painter->SetColor(text);
		painter->StrokeLine(BPoint(caret, inside.top + 1), BPoint(caret, inside.bottom - 1));
	}
	painter->PopClip();
}
