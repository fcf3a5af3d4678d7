#pragma once

#include "core/macro_library.h"
#include "core/settings_record.h"
#include "dispatch/accessible_control.h"
#include "dispatch/macro_list_rules.h"
#include "text/language_tables.h"

#include <optional>
#include <string>
#include <vector>

namespace bexlan {

// The main window's controls for the keyboard and for assistive technology: which regions are
// controls, their reading order, their names in the window's language, and what each key does
// on each of them.

// Controls of the main window without a region of their own.
inline constexpr int kLanguageChoice = kRegionCount + 1; // the language box in the title bar
inline constexpr int kMouseStatusLine = kRegionCount + 2;

// What the main window shows, as its controls are described from it.
struct MainFace {
    const SettingsRecord& settings;
    const MacroLibrary& library;
    const MacroListView& list;
    Page page = Page::Basic;
    Language language = Language::Turkish;
    // The control with the keyboard focus: a region, kLanguageChoice, or kNoRegion.
    int focus = kNoRegion;
};

// Every control of both pages in reading order (the title bar, the tabs, the page's controls
// top to bottom and left to right, then the profile row and OK, Application, Cancel); those of
// the page not shown are invisible. Button 1 only shows its function and is unavailable.
std::vector<AccessibleControl> MainControls(const MainFace& face);

// The focus stops of `page` in reading order. A radio group is one stop: its chosen member,
// or its first while none is chosen. NameEditPlace stands for the name entry.
std::vector<int> MainFocusStops(const SettingsRecord& settings, Page page);

// Where a control hands the focus when it is a stop: the chosen member of its radio group,
// the region itself otherwise; kNoRegion for a region that is no stop on `page`. The arrows
// of a stepper stand for it, and a slider's value for its track.
int MainFocusStopOf(const SettingsRecord& settings, Page page, int region);

enum class MainKeyKind : uint8_t {
    None,
    Focus,         // the focus moves to `region`
    Activate,      // `region` acts as if clicked
    Step,          // the arrow `region` acts `steps` times, stopping at its end
    SelectInGroup, // the radio member `region` is chosen and takes the focus
    SwitchPage,    // the tab `region` is clicked and takes the focus
    MoveInList,    // the macro list's selection moves `steps` rows (negative: up)
    EditMacro,     // the selected macro opens in the editor
};

struct MainKeyCommand {
    MainKeyKind kind = MainKeyKind::None;
    int region = kNoRegion;
    int steps = 0;

    friend bool operator==(const MainKeyCommand&, const MainKeyCommand&) = default;
};

// What `key` does with the focus on `focus`: Tab and Shift+Tab move through the page's
// stops, Ctrl+Tab switches pages; Space and Enter activate buttons, tabs, check boxes and
// radio members, and open a button row's menu, as the Menu key does; the arrows move
// within a radio group and the macro list and step sliders and steppers, Page Up and Page
// Down by a quarter of the range, Home and End to its ends. Enter on the macro list edits
// the selected macro.
MainKeyCommand MainKeyCommandOf(const SettingsRecord& settings, Page page, int focus, NavKey key);

// The stepper whose value a wheel over `region` steps: its arrows, its value, its slider.
const Stepper* StepperUnder(int region);

// Moves the macro list's selection `rows` rows within 0..MacroCount and keeps it in view.
// The name entry's new text when the selection moved.
std::optional<std::string> MoveMacroSelection(const MacroLibrary& library, MacroListView& view,
                                              int rows);

} // namespace bexlan
