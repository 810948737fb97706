// The nine edit fields of the main window, in the order a refill replaces their texts.
#pragma once

#include "editor/Refill.h"

#include <array>

class BTextControl;
class TWindow;

std::array<BTextControl*, kRefillFields> edit_fields(const TWindow& window);
// The texts the nine fields show now.
refill_texts edit_texts(const TWindow& window);
