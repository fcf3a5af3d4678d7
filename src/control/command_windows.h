#pragma once

#include "core/key_table.h"
#include "core/macro_library.h"
#include "dispatch/window_regions.h"
#include "text/language_tables.h"

#include <optional>

namespace bexlan {

// The modal windows that the main window's commands open: the two popup menus and the three
// macro windows, in `language`. Each returns what the user chose, or nullopt when they
// cancelled; the commands act on the answer. Tests answer in their place.
class CommandWindows {
public:
    virtual ~CommandWindows() = default;

    // The button function menu with its top left at `at`, a point of the main window: the
    // chosen command, 5001-5039.
    virtual std::optional<int> functionMenu(Point at, Language language) = 0;
    // The profile save menu with its top left at `at`: the chosen command, 5040-5045.
    virtual std::optional<int> saveMenu(Point at, Language language) = 0;

    // A key combination captured and confirmed with OK, with at least one key.
    virtual std::optional<KeyCombination> keyCombination(Language language) = 0;
    // The record of the macro chosen from `library`.
    virtual std::optional<MacroRecord> chooseMacro(const MacroLibrary& library,
                                                   Language language) = 0;
    // `record` as edited and confirmed with OK, possibly empty.
    virtual std::optional<MacroRecord> editMacro(const MacroRecord& record, Language language) = 0;
};

} // namespace bexlan
