/*
 * Passes clipboard text calls on to the given window's internals, naming the clipboard selection;
 * without a window, both calls do nothing.
 */
#include <Clipboard.h>

#include "WindowCore.h"

#include <Window.h>

BClipboard::BClipboard(const char*)
{
}

void BClipboard::SetText(BWindow* window, const char* text)
{
	if (window != nullptr)
		window->Internals().SetSelectionText(kit::Selection::Clipboard,
			text != nullptr ? text : "");
}

void BClipboard::RequestText(BWindow* window, uint32 what)
{
	if (window != nullptr)
		window->Internals().RequestSelectionText(kit::Selection::Clipboard, what);
}
