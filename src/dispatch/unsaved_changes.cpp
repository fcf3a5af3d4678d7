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

MacroLibraryCopy::MacroLibraryCopy(const MacroLibrary& library) : m_count(library.MacroCount)
{
    for (int slot = 0; slot < kMacroSlotCount; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        if (library.MacroSlots[at] != MacroRecord{}) {
            m_slots.emplace_back(slot, library.MacroSlots[at]);
        }
        if (!library.MacroNames[at].empty()) {
            m_names.emplace_back(slot, library.MacroNames[at]);
        }
    }
}

bool MacroLibraryCopy::SameAs(const MacroLibrary& library) const
{
    if (library.MacroCount != m_count) {
        return false;
    }
    const MacroRecord empty{};
    auto slot = m_slots.begin();
    auto name = m_names.begin();
    for (int index = 0; index < kMacroSlotCount; ++index) {
        const auto at = static_cast<std::size_t>(index);
        if (slot != m_slots.end() && slot->first == index) {
            if (library.MacroSlots[at] != slot->second) {
                return false;
            }
            ++slot;
        } else if (library.MacroSlots[at] != empty) {
            return false;
        }
        if (name != m_names.end() && name->first == index) {
            if (library.MacroNames[at] != name->second) {
                return false;
            }
            ++name;
        } else if (!library.MacroNames[at].empty()) {
            return false;
        }
    }
    return true;
}

} // namespace bexlan
