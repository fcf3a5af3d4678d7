#pragma once

#include "core/macro_library.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bexlan {

// One delay of 10 ms, the same in every slot.
inline MacroRecord OneDelayMacro(int)
{
    MacroRecord record;
    record.Append(MacroEvent::Delay(10));
    return record;
}

// Slot i + 1 delays of i + 1 ms, so every slot differs and slot i holds i + 1 events.
inline MacroRecord GrowingDelaysMacro(int slot)
{
    MacroRecord record;
    for (int i = 0; i <= slot; ++i) {
        record.Append(MacroEvent::Delay(static_cast<uint16_t>(slot + 1)));
    }
    return record;
}

enum class MacroNames { Numbered, Unnamed };

// Empties `library`, then gives it `count` macros: slot i holds macro(i) and is named "m1",
// "m2", ... or left unnamed.
inline void FillLibrary(MacroLibrary& library, int count,
                        const std::function<MacroRecord(int)>& macro = OneDelayMacro,
                        MacroNames names = MacroNames::Numbered)
{
    library.Clear();
    for (int i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        library.MacroSlots[slot] = macro(i);
        if (names == MacroNames::Numbered) {
            library.MacroNames[slot] = "m" + std::to_string(i + 1);
        }
    }
    library.MacroCount = static_cast<uint32_t>(count);
}

// The same on the heap, where a library (about 850 KB) belongs.
inline std::unique_ptr<MacroLibrary>
MakeLibrary(int count, const std::function<MacroRecord(int)>& macro = OneDelayMacro,
            MacroNames names = MacroNames::Numbered)
{
    auto library = std::make_unique<MacroLibrary>();
    FillLibrary(*library, count, macro, names);
    return library;
}

} // namespace bexlan
