#pragma once

#include "control/main_window_state.h"
#include "text/app_texts.h"

namespace bexlan {

// The title bar's word on the mouse: reachable or not, and whether what the window shows came
// from it.
AppTextId MouseStatusLine(const MainWindowState& state);

// The line reads as a warning: no mouse to reach, or one that was not read.
bool MouseStatusWarns(const MainWindowState& state);

// Clicking the line does something: read an unread mouse again, or say how to try the program
// without a mouse.
bool MouseStatusClickable(const MainWindowState& state);

} // namespace bexlan
