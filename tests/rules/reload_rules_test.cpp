/*
 * Tests the comparisons that decide whether a settings record or a macro library has changed, and
 * how a freshly read record keeps the page on screen. Each change case copies a defaults record,
 * applies one edit and expects inequality in both argument orders. Library cases copy-construct a
 * MacroLibrary and edit one field.
 */
#include "rules/reload_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace bexlan {
namespace {

// Fills a record through ResetToDefaults, so every comparison starts from the same known values.
SettingsRecord defaults()
{
    SettingsRecord record;
    ResetToDefaults(record);
    return record;
}

TEST(ReloadRules, SwitchingPagesIsNoChangeOfTheSettings)
{
    const SettingsRecord start = defaults();
    SettingsRecord now = start;
    // SameSettings ignores the page selection and the ColorPage entry, so switching pages does not
    // count as an edit.
    SelectRadio(now, AdvancedPage);
    EXPECT_TRUE(SameSettings(start, now));
    now[ColorPage] = 7;
    EXPECT_TRUE(SameSettings(start, now));
}

TEST(ReloadRules, AnyOtherEditIsAChange)
{
    struct Case {
        const char* what;
        std::function<void(SettingsRecord&)> edit;
    };
    // The cases touch region values, including a spare entry and CancelButton as the last, a
    // profile slot, key combinations, macro images and lengths, and the macro file path.
    const Case cases[] = {
        {"a button", [](SettingsRecord& r) { r[Button4] = 37; }},
        {"a level", [](SettingsRecord& r) { r[XDpi] = 3; }},
        {"a spare entry", [](SettingsRecord& r) { r.RegionValues[SpareToggle] = 1; }},
        {"the last entry", [](SettingsRecord& r) { r.RegionValues[CancelButton] = 1; }},
        {"a profile slot", [](SettingsRecord& r) { r[Settings2] = 1; }},
        {"a key combination", [](SettingsRecord& r) { r.KeyCombo[3][0] = 46; }},
        {"a macro image", [](SettingsRecord& r) { r.MacroImage[9][254] = 1; }},
        {"a macro length", [](SettingsRecord& r) { r.MacroImageLength[0] = 10; }},
        {"the macro file", [](SettingsRecord& r) { r.MacroFilePath = "m.mac"; }},
    };
    const SettingsRecord start = defaults();
    for (const Case& c : cases) {
        SettingsRecord now = start;
        c.edit(now);
        EXPECT_FALSE(SameSettings(start, now)) << c.what;
        EXPECT_FALSE(SameSettings(now, start)) << c.what;
    }
}

TEST(ReloadRules, LibrariesCompareByTheirMacros)
{
    // The start library holds one 10-unit delay in slot 0 with a count of 1, and an unedited copy
    // of it must compare equal.
    auto start = std::make_unique<MacroLibrary>();
    start->MacroSlots[0].Append(MacroEvent::Delay(10));
    start->MacroCount = 1;
    auto now = std::make_unique<MacroLibrary>(*start);
    EXPECT_TRUE(SameLibraryContents(*start, *now));

    struct Case {
        const char* what;
        std::function<void(MacroLibrary&)> edit;
    };
    // A slot past MacroCount, slot 300, still counts as a difference. Names, the count and both
    // file paths are also part of the contents.
    const Case cases[] = {
        {"a record", [](MacroLibrary& l) { l.MacroSlots[0].Append(MacroEvent::Delay(5)); }},
        {"a record past the count", [](MacroLibrary& l) { l.MacroSlots[300].eventCount = 1; }},
        {"a name", [](MacroLibrary& l) { l.MacroNames[0] = "Reload"; }},
        {"the count", [](MacroLibrary& l) { l.MacroCount = 0; }},
        {"the macro file", [](MacroLibrary& l) { l.MacroFilePath = "m.mac"; }},
        {"the name file", [](MacroLibrary& l) { l.MacroNameFilePath = "m.name"; }},
    };
    for (const Case& c : cases) {
        auto edited = std::make_unique<MacroLibrary>(*start);
        c.edit(*edited);
        EXPECT_FALSE(SameLibraryContents(*start, *edited)) << c.what;
    }
}

TEST(ReloadRules, ReadSettingsKeepThePageShown)
{
    SettingsRecord shown = defaults();
    SelectRadio(shown, AdvancedPage);
    SettingsRecord read = defaults();
    read[XDpi] = 4;
    // The page selection comes from the shown record, so a reload does not jump back to the basic
    // page. Every other value, such as XDpi, stays as read.
    KeepPage(read, shown);
    EXPECT_EQ(read[BasicPage], 0);
    EXPECT_EQ(read[AdvancedPage], 1);
    EXPECT_EQ(read[ColorPage], 0);
    EXPECT_EQ(read[XDpi], 4) << "everything else is the read's";
}

} // namespace
} // namespace bexlan
