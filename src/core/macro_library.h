#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/macro_record.h"

namespace bexlan {

// At most 300 macros; the slot after the last one is always free for recording a new one.
inline constexpr uint32_t kMaxMacroCount = 300;
inline constexpr int kMacroSlotCount = 301;

// The slots of a library. A slot's record is allocated when it is first written: most
// libraries hold a few macros, and all 301 records take 850 KB for every copy. A slot never
// written reads as an empty record and compares equal to one.
class MacroSlotArray {
public:
    MacroSlotArray() = default;
    MacroSlotArray(const MacroSlotArray& other);
    MacroSlotArray& operator=(const MacroSlotArray& other);
    MacroSlotArray(MacroSlotArray&&) noexcept = default;
    MacroSlotArray& operator=(MacroSlotArray&&) noexcept = default;

    static constexpr std::size_t size() { return kMacroSlotCount; }

    // `slot` below size(), as for an array.
    const MacroRecord& operator[](std::size_t slot) const;
    MacroRecord& operator[](std::size_t slot);

    // Every slot empty again, their records freed.
    void clear();

    friend bool operator==(const MacroSlotArray& a, const MacroSlotArray& b);

private:
    std::array<std::unique_ptr<MacroRecord>, kMacroSlotCount> m_records;
};

// The macros the main window lists, with the file they came from. Slots
// 0..MacroCount - 1 hold the macros in list order; slot MacroCount is the free slot. Names
// are UTF-8; an empty name shows as "Macro %d".
struct MacroLibrary {
    MacroSlotArray MacroSlots;
    std::array<std::string, kMacroSlotCount> MacroNames{};
    uint32_t MacroCount = 0;
    std::string MacroFilePath;
    std::string MacroNameFilePath;

    // Back to the start-up state: all slots zero, names and paths empty, no macros.
    void Clear();

    // MacroDisplayName of a slot; "" for a slot outside the library.
    std::string DisplayName(int slot) const;
};

} // namespace bexlan
