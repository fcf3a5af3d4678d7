/*
 * Compares two settings records, or two macro libraries, for the unsaved-changes check.
 * SameSettingsForMouse zeroes the page tabs, the profile pills and QuickSetupCaption in both
 * working arrays before comparing. Records that differ only in those entries therefore count as
 * equal.
 */
#include "dispatch/unsaved_changes.h"

#include "core/regions.h"

namespace bexlan {

bool SameSettingsForMouse(const SettingsRecord& a, const SettingsRecord& b)
{
    auto valuesA = a.RegionValues;
    auto valuesB = b.RegionValues;
    const auto clear = [&](int region) {
        valuesA[static_cast<std::size_t>(region)] = valuesB[static_cast<std::size_t>(region)] = 0;
    };
    for (RadioGroup group : {RadioGroup::Page, RadioGroup::Profile}) {
        for (Region member : RadioGroupMembers(group)) {
            clear(member);
        }
    }
    clear(QuickSetupCaption);
    return valuesA == valuesB && a.KeyCombo == b.KeyCombo && a.MacroImage == b.MacroImage &&
           a.MacroImageLength == b.MacroImageLength;
}

bool SameMacros(const MacroLibrary& a, const MacroLibrary& b)
{
    return a.MacroCount == b.MacroCount && a.MacroNames == b.MacroNames &&
           a.MacroSlots == b.MacroSlots;
}

} // namespace bexlan
