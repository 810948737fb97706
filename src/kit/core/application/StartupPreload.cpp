#include "StartupPreload.h"

#include "FontCache.h"
#include "ScreenDriver.h"
#include "SpareThread.h"

#include <Font.h>

namespace kit {

StartupPreload::StartupPreload()
{
	spare_thread::Start([] { screen_driver(); });
}

StartupPreload::~StartupPreload()
{
	spare_thread::Release();
}

void StartupPreload::ReadyFonts()
{
	// Each font's metrics open its face and load one hinted glyph, which readies the face's
	// hinting; the glyphs a window shows are loaded when it first draws them.
	for (const BFont* font : {be_plain_font, be_bold_font})
		Metrics(StyleOf(*font), font->Size());
}

}  // namespace kit
