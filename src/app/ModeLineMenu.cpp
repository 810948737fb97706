/*
 * Builds the mode-line field's context menu and turns the presses that open it into a request to
 * the window. MouseDown and KeyDown work out a screen position and hand it to AskForMenu; input
 * they don't take goes on to BTextControl. The field never opens the menu itself: AskForMenu posts
 * kMsgModeLineMenu and returns.
 */
#include "app/ModeLineMenu.h"

#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <Window.h>

namespace {

void add(BPopUpMenu* menu, const char* label, uint32 what)
{
	// A code of 0 makes an item without a message, used for the "Sync Polarity" heading.
	menu->AddItem(new BMenuItem(label, what != 0 ? new BMessage(what) : nullptr));
}

}  // namespace

BPopUpMenu* make_mode_line_menu()
{
	auto* menu = new BPopUpMenu("Mode Line", false, false);
	add(menu, "Copy Mode Line", kMsgCopyModeLine);
	add(menu, "Copy xrandr Command", kMsgCopyXrandrCommand);
	add(menu, "Paste Mode Line", kMsgPasteModeLine);
	menu->AddSeparatorItem();
	// Separators count as positions: three commands, a separator and this heading fill 0 to 4, so
	// the polarity items start at 5 (kPolarityItems), and the separator at 9 puts Interlace at 10.
	// An item added above means changing those constants.
	add(menu, "Sync Polarity", 0);
	menu->ItemAt(menu->CountItems() - 1)->SetEnabled(false);
	add(menu, "+HSync +VSync", kMsgPositiveSyncs);
	add(menu, "+HSync -VSync", kMsgPositiveHNegativeV);
	add(menu, "-HSync +VSync", kMsgNegativeHPositiveV);
	add(menu, "-HSync -VSync", kMsgNegativeSyncs);
	menu->AddSeparatorItem();
	add(menu, "Interlace", kMsgInterlace);
	add(menu, "DoubleScan", kMsgDoubleScan);
	menu->AddSeparatorItem();
	add(menu, "Timings from CVT", kMsgTimingsFromCvt);
	add(menu, "CVT Reduced Blanking", kMsgTimingsFromCvtReduced);
	add(menu, "GTF", kMsgTimingsFromGtf);
	return menu;
}

void TModeLineField::MouseDown(BPoint where)
{
	const BMessage* input = CurrentInput();
	const auto buttons = static_cast<uint32>(input != nullptr ? input->GetInt32("buttons", 0) : 0);
	if ((buttons & B_SECONDARY_MOUSE_BUTTON) != 0) {
		AskForMenu(ConvertToScreen(where), false);
		return;
	}
	BTextControl::MouseDown(where);
}

void TModeLineField::KeyDown(const char* bytes, int32 numBytes)
{
	const BMessage* input = CurrentInput();
	// Function keys share the one byte B_FUNCTION_KEY; the input message's "key" tells which was
	// pressed.
	if (numBytes == 1 && static_cast<uint8>(bytes[0]) == B_FUNCTION_KEY && input != nullptr) {
		const int32 key = input->GetInt32("key", 0);
		const auto modifiers = static_cast<uint32>(input->GetInt32("modifiers", 0));
		if (key == B_CONTEXT_MENU_KEY || (key == B_F10_KEY && (modifiers & B_SHIFT_KEY) != 0)) {
			// Below the text, from its left edge, as a menu opened by a key unfolds.
			AskForMenu(ConvertToScreen(BPoint(Divider(), Bounds().bottom + 1)), true);
			return;
		}
	}
	BTextControl::KeyDown(bytes, numBytes);
}

void TModeLineField::AskForMenu(BPoint screenWhere, bool byKeyboard)
{
	if (Window() == nullptr)
		return;
	BMessage ask(kMsgModeLineMenu);
	ask.AddPoint("where", screenWhere);
	ask.AddBool("keyboard", byKeyboard);
	Window()->PostMessage(&ask);
}
