#pragma once

#include <Application.h>
#include <Point.h>
#include <Rect.h>

#include "catalogue/SettingsPath.h"

class TWindow;

class TApplication : public BApplication {
public:
	explicit TApplication(const char* signature);
	~TApplication() override;

	void ReadyToRun() override;

	BPoint saved_position;
	TWindow* main_window = nullptr;
};

// The main window's frame before the saved corner is applied.
extern const BRect _window_size;
