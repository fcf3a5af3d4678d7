#pragma once

#include "core/macro_library.h"
#include "core/settings_record.h"

namespace bexlan {

// A window that opened without a mouse reads one plugged in later only while the user has
// changed nothing since; these decide what counts as a change and what a late read keeps.

// The same settings: every entry of RegionValues except the page tabs, which are window
// state kept in the record (switching pages changes no setting), and the same key
// combinations, macro images and macro file.
bool SameSettings(const SettingsRecord& a, const SettingsRecord& b);

// The same macros: count, records, names and files.
bool SameLibraryContents(const MacroLibrary& a, const MacroLibrary& b);

// Settings read into a window that is already open take the page tabs of the settings it
// shows, so a read changes what the mouse holds and never the page on screen.
void KeepPage(SettingsRecord& loaded, const SettingsRecord& shown);

} // namespace bexlan
