// Which differences count as unsaved: what the mouse, the desktop or a macro file would get,
// never the window's own marks or where a file would go.
#include "core/regions.h"
#include "dispatch/unsaved_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace bexlan {
namespace {

TEST(UnsavedRules, SettingsDifferOnlyInWhatLeavesTheWindow)
{
    struct Case {
        const char* name;
        std::function<void(SettingsRecord&)> change;
        bool same;
    };
    // The true rows change only the window's own marks or the macro path, and the false rows reach
    // the spare entries and the last entry, CancelButton.
    const Case cases[] = {
        {"a page tab", [](SettingsRecord& s) { s[AdvancedPage] = 1 - s[AdvancedPage]; }, true},
        {"a profile pill", [](SettingsRecord& s) { s[Settings4] = 1 - s[Settings4]; }, true},
        {"the Quick Setup caption",
         [](SettingsRecord& s) { s.RegionValues[QuickSetupCaption] = 1; }, true},
        {"the profile's macro file", [](SettingsRecord& s) { s.MacroFilePath = "/m/a.mac"; }, true},
        {"DPI", [](SettingsRecord& s) { s[XDpi] += 1; }, false},
        {"a pointer setting", [](SettingsRecord& s) { s[XSpeed] += 1; }, false},
        {"a button's function", [](SettingsRecord& s) { s[Button10] = 37; }, false},
        {"a spare entry", [](SettingsRecord& s) { s.RegionValues[SpareToggle] = 1; }, false},
        {"the last entry", [](SettingsRecord& s) { s.RegionValues[CancelButton] = 1; }, false},
        {"a key combination", [](SettingsRecord& s) { s.KeyCombo[9][0] = 4; }, false},
        {"a macro image byte", [](SettingsRecord& s) { s.MacroImage[2][254] = 1; }, false},
        {"a macro image length", [](SettingsRecord& s) { s.MacroImageLength[2] = 10; }, false},
    };
    auto base = std::make_unique<SettingsRecord>();
    ResetToDefaults(*base);
    for (const Case& c : cases) {
        auto changed = std::make_unique<SettingsRecord>(*base);
        c.change(*changed);
        // Both argument orders are checked, so the comparison must give the same answer either
        // way.
        EXPECT_EQ(SameSettingsForMouse(*base, *changed), c.same) << c.name;
        EXPECT_EQ(SameSettingsForMouse(*changed, *base), c.same) << c.name;
    }
}

TEST(UnsavedRules, MacrosDifferInRecordsAndNamesNotInTheirFile)
{
    struct Case {
        const char* name;
        std::function<void(MacroLibrary&)> change;
        bool same;
    };
    // A record past MacroCount and a name of an empty slot both count as differences, so whole
    // slots and names are compared, not only the first MacroCount.
    const Case cases[] = {
        {"the macro file", [](MacroLibrary& l) { l.MacroFilePath = "/m/b.mac"; }, true},
        {"the name file", [](MacroLibrary& l) { l.MacroNameFilePath = "/m/b.name"; }, true},
        {"a name", [](MacroLibrary& l) { l.MacroNames[1] = "other"; }, false},
        {"an event", [](MacroLibrary& l) { l.MacroSlots[0].Append(MacroEvent::Delay(5)); }, false},
        {"the count", [](MacroLibrary& l) { l.MacroCount = 1; }, false},
        {"a record past the count", [](MacroLibrary& l) { l.MacroSlots[300].eventCount = 1; },
         false},
        {"a name of an empty slot", [](MacroLibrary& l) { l.MacroNames[7] = "x"; }, false},
        {"a macro emptied", [](MacroLibrary& l) { l.MacroSlots[1] = MacroRecord{}; }, false},
    };
    auto base = std::make_unique<MacroLibrary>();
    // The base library holds two macros, each with one Delay(10) event, named m1 and m2.
    for (int i = 0; i < 2; ++i) {
        base->MacroSlots[static_cast<size_t>(i)].Append(MacroEvent::Delay(10));
        base->MacroNames[static_cast<size_t>(i)] = "m" + std::to_string(i + 1);
    }
    // MacroCount matches the two filled slots, so the count case above setting 1 is a real change.
    base->MacroCount = 2;
    for (const Case& c : cases) {
        auto changed = std::make_unique<MacroLibrary>(*base);
        c.change(*changed);
        EXPECT_EQ(SameMacros(*base, *changed), c.same) << c.name;
        EXPECT_EQ(SameMacros(*changed, *base), c.same) << c.name;
    }
    const auto empty = std::make_unique<MacroLibrary>();
    // Two default libraries compare equal, while a default library and the filled base do not.
    EXPECT_TRUE(SameMacros(*empty, *std::make_unique<MacroLibrary>()));
    EXPECT_FALSE(SameMacros(*empty, *base));
}

} // namespace
} // namespace bexlan
