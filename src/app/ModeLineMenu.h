// The context menu of the mode-line field, its messages, and the field that opens it: with a
// right click, or with the Menu key or Shift+F10 while the field has the focus.
#pragma once

#include <TextControl.h>

class BPopUpMenu;

// The field asks its window for the menu: "where" (BPoint, screen coordinates), "keyboard"
// (bool, opened by a key).
constexpr uint32 kMsgModeLineMenu = 'mlmn';

// The items' messages.
enum : uint32 {
	kMsgCopyModeLine = 'mlcp',
	kMsgCopyXrandrCommand = 'mlxr',
	kMsgPasteModeLine = 'mlps',
	// The clipboard's text for a paste: "found" (bool), "text" (string).
	kMsgPastedText = 'mlpt',
	kMsgPositiveSyncs = 'sp++',
	kMsgPositiveHNegativeV = 'sp+-',
	kMsgNegativeHPositiveV = 'sp-+',
	kMsgNegativeSyncs = 'sp--',
	kMsgInterlace = 'intl',
	kMsgDoubleScan = 'dbls',
	kMsgTimingsFromCvt = 'tcvt',
	kMsgTimingsFromCvtReduced = 'tcvr',
	kMsgTimingsFromGtf = 'tgtf',
};

// Positions of the items whose marks follow the editor's flags.
enum : int32 {
	kPolarityItems = 5,  // the first of the four polarity items, in the order of the messages
	kInterlaceItem = 10,
	kDoubleScanItem = 11,
};

// The menu, not in radio mode: the window marks the items that match its flags before it opens
// it.
BPopUpMenu* make_mode_line_menu();

class TModeLineField : public BTextControl {
public:
	using BTextControl::BTextControl;

	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

private:
	void AskForMenu(BPoint screenWhere, bool byKeyboard);
};
