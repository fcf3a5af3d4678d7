#pragma once

#include "core/macro_library.h"
#include "core/settings_record.h"

namespace bexlan {

// A window that opened without a mouse reads one plugged in later only while the user has
// changed nothing the mouse or a macro file would get (SameSettingsForMouse, SameMacros:
// the same measure as closing uses); this decides what such a late read keeps.

// Settings read into a window that is already open take the page tabs of the settings it
// shows, so a read changes what the mouse holds and never the page on screen.
void KeepPage(SettingsRecord& loaded, const SettingsRecord& shown);

} // namespace bexlan
