// A horizontal slider over an integer range.
//
// Dragging it or stepping it with the arrow keys sends the modification message at each change;
// releasing it sends the invocation message. SetPosition and SetValue report nothing.
#pragma once

#include <Control.h>

#include <memory>

enum thumb_style {
	B_BLOCK_THUMB,
	B_TRIANGLE_THUMB,
};

class BSlider : public BControl {
public:
	BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
		int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	~BSlider() override;

	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const { return fModificationMessage.get(); }

	// Value clamped to the range.
	void SetValue(int32 value) override;
	// A fraction of the range; it may lie outside 0..1, and the thumb is drawn where it points
	// (clipped to the bar) while Value() gives the clamped range value.
	virtual void SetPosition(float position);
	float Position() const { return fPosition; }

	void GetLimits(int32* minimum, int32* maximum) const;
	void UseFillColor(bool useFill, const rgb_color* color = nullptr);
	bool FillColor(rgb_color* color) const;
	thumb_style Style() const { return fStyle; }
	void SetKeyIncrementValue(int32 increment);
	int32 KeyIncrementValue() const { return fKeyIncrement; }

	// Kit-internal: where `value` lies along the track, in the view's coordinates (the testing
	// API drags the thumb there).
	float TrackPosition(int32 value) const;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void GetPreferredSize(float* width, float* height) override;

private:
	// The thumb's track in the view's coordinates: where the values from minimum to maximum lie.
	float TrackLeft() const;
	float TrackRight() const;
	float BarTop() const;
	int32 ValueAt(float x) const;
	// Sets the value as the person moved it, reporting the change.
	void StepTo(int32 value);
	void ReportModification();

	std::unique_ptr<BMessage> fModificationMessage;
	int32 fMin = 0;
	int32 fMax = 100;
	float fPosition = 0;
	thumb_style fStyle = B_BLOCK_THUMB;
	bool fUseFill = false;
	rgb_color fFillColor = {};
	int32 fKeyIncrement = 1;
	bool fTracking = false;
};
