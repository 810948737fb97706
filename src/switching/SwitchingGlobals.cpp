/*
 * Defines the globals through which Apply, the confirmation window and its countdown reach one
 * another.
 */
#include "switching/TModalWindow.h"

TModalWindow* modal_window = nullptr;
std::atomic<bool> global_modal_up{false};
BStringView* text2 = nullptr;
