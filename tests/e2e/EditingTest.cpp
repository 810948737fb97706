// Editing the timings as a person does: typing, pasting, dragging, the Video Mode menu, Save and
// Delete; checked through the copied mode line and the mode list file.
#include "ProgramTest.h"

#include <XSelectionClient.h>

#include <Button.h>
#include <Slider.h>
#include <TextControl.h>

#include <time.h>
#include <unistd.h>

namespace {

constexpr int kPreset640x480 = 2;

}  // namespace

TEST_F(ProgramTest, TypedTimingsMakeTheModeLineThatIsCopied)
{
	ASSERT_TRUE(StartProgram());
	TWindow* window = model->Window();
	ReplaceText(window->xres_text, "1024");
	ReplaceText(window->yres_text, "768");
	ReplaceText(window->sh1_text, "176");
	ReplaceText(window->sh2_text, "16");
	ReplaceText(window->hsync_text, "96");
	ReplaceText(window->sv1_text, "28");
	ReplaceText(window->sv2_text, "1");
	ReplaceText(window->vsync_text, "3");
	ReplaceText(window->clock_text, "78.72");

	const std::string expected = "\"1024x768\" 78.72 1024 1040 1136 1312 768 769 772 800";
	EXPECT_EQ(CopyModeLine(), expected);
	// Selecting it offered it as the primary selection too, as X users expect.
	EXPECT_EQ(kit::testing::ReadSelection(displayName, "PRIMARY"), expected);
}

TEST_F(ProgramTest, TextCopiedElsewhereIsPastedIntoAField)
{
	ASSERT_TRUE(StartProgram());
	kit::testing::SelectionOwner other(displayName, "CLIPBOARD", "1280");
	ASSERT_TRUE(other.Owning());
	ClickAt(model->Entry(model->Window()->xres_text));
	input->Key("ctrl+a");
	input->Key("ctrl+v");
	// The paste is answered by the other client; once it has, the program's next idle moment
	// comes after the text has arrived.
	for (int waited = 0; other.Served() == 0 && waited < kit::testing::kXWaitTimeoutMs;
		 waited += 10)
		usleep(10000);
	ASSERT_GE(other.Served(), 1);
	Settle();
	std::optional<std::string> line = CopyModeLine();
	ASSERT_TRUE(line.has_value());
	EXPECT_EQ(line->rfind("\"1280x600\" 49.50 1280 1296 1376 1536 ", 0), 0u) << *line;
}

TEST_F(ProgramTest, DraggingTheWidthSliderPastItsEndMakesTheWidth3000)
{
	ASSERT_TRUE(StartProgram());
	BSlider* slider = model->Window()->xres_slider;
	BPoint from = model->Middle(slider);
	BPoint to = model->At(slider,
		BPoint(slider->Bounds().right + 40, slider->Bounds().Height() / 2));
	input->Drag(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
		static_cast<int>(from.y), 12);
	Settle();
	std::optional<std::string> line = CopyModeLine();
	ASSERT_TRUE(line.has_value());
	EXPECT_EQ(line->rfind("\"3000x600\" 49.50 3000 3016 3096 3256 ", 0), 0u) << *line;
}

TEST_F(ProgramTest, PresetSavedAndDeletedThroughTheMenuAndTheButton)
{
	ASSERT_TRUE(StartProgram());
	ChooseVideoMode(kPreset640x480);
	EXPECT_EQ(CopyModeLine(), "\"640x480\" 31.50 640 656 720 840 480 481 484 500");

	const std::string line = "640x480x75Hz\t31.500\t640 120 16 840\t480 16 1 500\n";
	BPoint button = model->Middle(model->Window()->save_button);
	ClickAt(button);
	EXPECT_EQ(ReadModeList(), line) << "Save appends the mode";
	ClickAt(button);
	EXPECT_EQ(ReadModeList(), "") << "the same button now reads Delete";
	ClickAt(button);
	EXPECT_EQ(ReadModeList(), line) << "and Save again after the Delete";
}
