#pragma once

#include "control/pointer_state.h"
#include "core/macro_library.h"
#include "core/settings_record.h"
#include "device/mouse_status.h"
#include "dispatch/macro_list_rules.h"
#include "dispatch/region_table.h"
#include "text/language_tables.h"

namespace bexlan {

// Everything the main window shows and acts on, apart from its widgets: the painter composes
// a frame from this alone, and the controller, the dispatcher and the menus edit it. The
// pointer's part (WindowRect, the drag, HotRegion) is the one every skinned window keeps.
struct MainWindowState : PointerState {
    Page CurrentPage = Page::Basic;
    // The region repeatLastClick repeats; kNoRegion until the first click.
    int LastClickedRegion = kNoRegion;
    // The control with the keyboard focus (a region, kLanguageChoice, or kNoRegion), and
    // whether its ring shows: the keyboard moved it there, not the pointer.
    int FocusStop = kNoRegion;
    bool FocusVisible = false;
    // Swatch region of the colour page, 0 for none.
    int SelectedSwatch = 0;
    // Every text and worded picture is taken in this language when it is drawn.
    Language LanguageIndex = Language::Turkish;
    // A backup or download.bin that could not be written has been reported once.
    bool FileWarningShown = false;
    // Pointer settings the desktop did not take have been reported once.
    bool PointerWarningShown = false;
    // Pointer settings the desktop has no place for have been named once.
    bool DesktopGapsShown = false;

    SettingsRecord settings;
    // The macros, their names and the macro file paths.
    MacroLibrary library;
    // Where the macro list stands: the selected slot, the row under the pointer, the first
    // row shown.
    MacroListView macroList;

    // Whether the mouse can be reached, shown in the title bar.
    MouseStatus mouseStatus = MouseStatus::NoMouse;

    // The mouse was there but could not be read: the window shows the factory settings, not
    // the mouse's, until a read or an upload goes through.
    bool MouseNotRead = false;
    // The user agreed to replace everything in the unread mouse; asked once.
    bool ReplaceUnreadAgreed = false;
};

} // namespace bexlan
