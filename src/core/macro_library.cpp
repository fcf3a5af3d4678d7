/*
 * Stores 301 macro slots whose records are allocated only once written, with the macro names and
 * source file paths beside them. Const reads of an unwritten slot return one shared empty record,
 * so copying and comparing treat unwritten and empty slots alike.
 */
#include "core/macro_library.h"

namespace bexlan {

namespace {

const MacroRecord kEmptyRecord{};

} // namespace

// Every pointer starts out null, so the assignment allocates exactly the slots that the source
// has.
MacroSlotArray::MacroSlotArray(const MacroSlotArray& other)
{
    *this = other;
}

MacroSlotArray& MacroSlotArray::operator=(const MacroSlotArray& other)
{
    if (this != &other) {
        for (std::size_t slot = 0; slot < m_records.size(); ++slot) {
            const std::unique_ptr<MacroRecord>& from = other.m_records[slot];
            // An unwritten source slot frees ours. Otherwise an existing record is overwritten in
            // place instead of being reallocated.
            if (!from)
                m_records[slot].reset();
            else if (m_records[slot])
                *m_records[slot] = *from;
            else
                m_records[slot] = std::make_unique<MacroRecord>(*from);
        }
    }
    return *this;
}

const MacroRecord& MacroSlotArray::operator[](std::size_t slot) const
{
    const std::unique_ptr<MacroRecord>& record = m_records.at(slot);
    return record ? *record : kEmptyRecord;
}

MacroRecord& MacroSlotArray::operator[](std::size_t slot)
{
    // Any non-const access allocates the slot, even one that only reads it.
    std::unique_ptr<MacroRecord>& record = m_records.at(slot);
    if (!record)
        record = std::make_unique<MacroRecord>();
    return *record;
}

void MacroSlotArray::clear()
{
    for (std::unique_ptr<MacroRecord>& record : m_records)
        record.reset();
}

bool operator==(const MacroSlotArray& a, const MacroSlotArray& b)
{
    for (std::size_t slot = 0; slot < MacroSlotArray::size(); ++slot) {
        if (a[slot] != b[slot])
            return false;
    }
    return true;
}

void MacroLibrary::Clear()
{
    MacroSlots.clear();
    for (std::string& name : MacroNames)
        name.clear();
    MacroCount = 0;
    MacroFilePath.clear();
    MacroNameFilePath.clear();
}

std::string MacroLibrary::DisplayName(int slot) const
{
    if (slot < 0 || slot >= kMacroSlotCount)
        return {};
    return MacroDisplayName(MacroNames[static_cast<std::size_t>(slot)], slot);
}

} // namespace bexlan
