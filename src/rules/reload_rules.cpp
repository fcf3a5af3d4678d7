/*
 * Compares settings and macro libraries field by field and carries the page-tab entries of shown
 * settings into loaded ones.
 */
#include "rules/reload_rules.h"

namespace bexlan {

bool SameSettings(const SettingsRecord& a, const SettingsRecord& b)
{
    // Copies, so zeroing the page entries for the comparison leaves both records as they were.
    auto valuesA = a.RegionValues;
    auto valuesB = b.RegionValues;
    for (Region page : RadioGroupMembers(RadioGroup::Page)) {
        valuesA[page] = valuesB[page] = 0;
    }
    return valuesA == valuesB && a.KeyCombo == b.KeyCombo && a.MacroImage == b.MacroImage &&
           a.MacroImageLength == b.MacroImageLength && a.MacroFilePath == b.MacroFilePath;
}

bool SameLibraryContents(const MacroLibrary& a, const MacroLibrary& b)
{
    return a.MacroCount == b.MacroCount && a.MacroFilePath == b.MacroFilePath &&
           a.MacroNameFilePath == b.MacroNameFilePath && a.MacroNames == b.MacroNames &&
           a.MacroSlots == b.MacroSlots;
}

void KeepPage(SettingsRecord& loaded, const SettingsRecord& shown)
{
    for (Region page : RadioGroupMembers(RadioGroup::Page)) {
        loaded[page] = shown[page];
    }
}

} // namespace bexlan
