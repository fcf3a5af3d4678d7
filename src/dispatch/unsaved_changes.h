#pragma once

#include "core/macro_library.h"
#include "core/settings_record.h"

namespace bexlan {

// What closing the window now would lose.
struct UnsavedChanges {
    // The settings differ from what the mouse was last sent or read from, or from what the
    // window opened with.
    bool settings = false;
    // The macro list differs from what was last saved to or loaded from a file, or read
    // from the mouse.
    bool macros = false;

    bool any() const { return settings || macros; }
    friend bool operator==(const UnsavedChanges&, const UnsavedChanges&) = default;
};

// The same settings as far as the mouse and the desktop are concerned: every entry of
// RegionValues but the window's own marks kept in the record (the page tabs, the profile
// pills and the "Quick Setup" caption), the key combinations and the macro images. The macro
// file a profile names goes to no mouse and is left out too.
bool SameSettingsForMouse(const SettingsRecord& a, const SettingsRecord& b);

// The same macros with the same names; which file they would be saved to is no part of them.
bool SameMacros(const MacroLibrary& a, const MacroLibrary& b);

} // namespace bexlan
