#pragma once

#include "core/macro_record.h"
#include "core/settings_record.h"
#include "text/language_tables.h"

#include <string>
#include <vector>

namespace bexlan {

// Button slot `region` (0-9) is set to "Macro" but holds no macro records: pressed, it does
// nothing. A profile can name such a button; the chooser never makes one.
bool HoldsEmptyMacro(const SettingsRecord& settings, int region);

// The buttons (numbered 1-10) set to "Macro" without one, in order.
std::vector<int> EmptyMacroButtons(const SettingsRecord& settings);

// The buttons (numbered 1-10) set to "Macro" whose records are those `macro` gives.
std::vector<int> ButtonsUsingMacro(const SettingsRecord& settings, const MacroRecord& macro);

// Button numbers as a message lists them, "3, 5".
std::string ButtonList(const std::vector<int>& buttons);

} // namespace bexlan
