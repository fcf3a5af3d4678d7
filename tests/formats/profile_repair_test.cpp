/*
 * Checks how loading a profile mends a file that lacks keys or holds values out of range.
 * profileText writes savedRecord as English keys, drops the lines of the listed keys and parses
 * what is left. load applies that file over the built-in record, with customFactory as the
 * factory, so a value that came from the factory can be told apart from one the file gave. Each
 * test then compares the two counts in ProfileRepairs, missing keys first and corrected values
 * second, and checks the regions the case names.
 */
#include "formats/profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/button_functions.h"

namespace bexlan {
namespace {

// A factory profile unlike the built-in one, so that what it gave can be told apart.
SettingsRecord customFactory()
{
    // Starts from the built-in values so that only the lines below differ. Each of them also
    // differs from savedRecord, for example Button3 33 against 13 and XDpi 4 against 2.
    SettingsRecord factory = BuiltInFactoryRecord();
    factory[Button3] = 33;
    factory[XDpi] = 4;
    // Moves the brightness and breathing-speed choices to Middle. The "a shared key" case still
    // expects BrightMiddle and BreathMiddle at 0 once the Middle key is dropped.
    factory[BrightMiddle] = 1;
    factory[BrightHigh] = 0;
    factory[BreathMiddle] = 1;
    factory[BreathQuick] = 0;
    // The list entries differ as well, so a dropped key combination, macro image or macro path
    // shows that the factory's value was used.
    factory.KeyCombo[2][0] = 9;
    factory.MacroImage[1][0] = 0x20;
    factory.MacroFilePath = "/factory/macros.mac";
    return factory;
}

// What the window saves, with every setting in range and unlike the factory's.
SettingsRecord savedRecord()
{
    // Every value here is in range, so a whole file of it loads with both repair counts at 0.
    SettingsRecord record = BuiltInFactoryRecord();
    record[Button3] = 13;
    record[Button4] = 39;
    record[XDpi] = 2;
    // Moves the chosen rate from 500 Hz to 1000 Hz. The "every rate" case expects the factory to
    // give back 500 Hz.
    record[Rate500Hz] = 0;
    record[Rate1000Hz] = 1;
    record[BrightHigh] = 0;
    record[BrightLow] = 1;
    record[Breathing] = 1;
    record[XSpeed] = -1; // a desktop pointer speed of 1
    record[C1] = 0x00123456;
    record.KeyCombo[2][0] = 4;
    return record;
}

// The saved record as an English profile; `edit` then drops or sets keys of it.
IniFile profileText(const std::vector<std::string>& dropped)
{
    // Writes the whole record with English keys and serializes it, so that single lines can be
    // filtered as text.
    IniFile whole(TextEncoding::Ansi);
    WriteProfileKeys(whole, savedRecord(), Language::English);
    const std::vector<uint8_t> bytes = whole.Serialize();
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string kept;
    // A line is dropped only when it starts with a listed key followed by '='. That way "Keyboard
    // Settings1" drops its own line and not the line of "Keyboard Settings10".
    for (std::string line; std::getline(lines, line);) {
        bool drop = false;
        for (const std::string& key : dropped) {
            drop = drop || line.starts_with(key + "=");
        }
        if (!drop) {
            kept += line + "\n";
        }
    }
    // Parsed back as Windows-1252, the way a file without a byte-order mark would be read.
    return IniFile::Parse(std::span(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()),
                          CodePage::Windows1252);
}

struct Loaded {
    SettingsRecord record;
    ProfileRepairs repairs;
};

// Applies the file in English on page 0. The record starts as the built-in values, and
// customFactory() is what missing keys take. The macro library exists only for the call; these
// tests look at nothing it receives.
Loaded load(const IniFile& file)
{
    Loaded loaded{BuiltInFactoryRecord(), {}};
    auto library = std::make_unique<MacroLibrary>();
    loaded.repairs =
        ApplyProfile(file, Language::English, 0, customFactory(), loaded.record, *library).repairs;
    return loaded;
}

std::vector<std::string> rateKeys()
{
    return {"125Hz", "250Hz", "500Hz", "1000Hz"};
}

TEST(ProfileRepairTest, MissingKeysTakeTheFactoryProfilesValuesAndAreCounted)
{
    const SettingsRecord saved = savedRecord();
    const SettingsRecord factory = customFactory();
    // A case lists the keys dropped, the missing count expected, and region values to check. For
    // example, "the rates it does not choose" drops three rate keys and counts 3 missing. The
    // 1000Hz key still chooses 1000 Hz, so Rate500Hz stays 0 even though the factory has it at 1.
    // "every rate" drops all four keys, and the factory's 500 Hz is used.
    const struct {
        const char* name;
        std::vector<std::string> dropped;
        int missing;
        std::vector<std::pair<Region, int32_t>> expected;
    } cases[] = {
        {"a whole file", {}, 0, {{Button3, 13}, {XDpi, 2}, {Rate1000Hz, 1}, {XSpeed, -1}}},
        {"one setting", {"XDpi"}, 1, {{XDpi, 4}, {Button3, 13}}},
        {"a button", {"Button3"}, 1, {{Button3, 33}, {Button4, 39}}},
        // A key that two settings share is one entry missing.
        {"a shared key", {"Middle"}, 1, {{BrightMiddle, 0}, {BrightLow, 1}, {BreathMiddle, 0}}},
        // The rate the file names wins over the factory's.
        {"the rates it does not choose",
         {"125Hz", "250Hz", "500Hz"},
         3,
         {{Rate500Hz, 0}, {Rate1000Hz, 1}}},
        {"every rate", rateKeys(), 4, {{Rate500Hz, 1}, {Rate1000Hz, 0}}},
        {"captions and push buttons", {"Quick Setup", "Load Configuration", "Application"}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This check proves the drop took effect, so each case really tests a file without those
        // keys.
        const IniFile file = profileText(c.dropped);
        for (const std::string& key : c.dropped) {
            ASSERT_FALSE(file.Value(kProfileSection, key)) << key;
        }
        const Loaded loaded = load(file);
        // The out-of-range count is 0 in every case, because the keys that remain come from a
        // record that is wholly in range.
        EXPECT_EQ(loaded.repairs, (ProfileRepairs{c.missing, 0}));
        for (const auto& [region, value] : c.expected) {
            EXPECT_EQ(loaded.record[region], value) << "region " << region;
        }
    }

    // The macro file, key combinations and macro images too.
    const Loaded lists =
        load(profileText({"Macros Files", "Keyboard Settings3", "Macros Settings2"}));
    // Three list entries are missing: the macro path, one key combination and one macro image.
    EXPECT_EQ(lists.repairs, (ProfileRepairs{3, 0}));
    EXPECT_EQ(lists.record.MacroFilePath, factory.MacroFilePath);
    EXPECT_EQ(lists.record.KeyCombo[2], factory.KeyCombo[2]);
    EXPECT_EQ(lists.record.MacroImage[1], factory.MacroImage[1]);
    // 10 is one ten-byte record: the factory image's first record starts with 0x20, and the record
    // after it is empty.
    EXPECT_EQ(lists.record.MacroImageLength[1], 10);
    // Only the dropped list takes the factory's value; the key combinations the file still has
    // load as saved.
    EXPECT_EQ(lists.record.KeyCombo[3], saved.KeyCombo[3]);
}

TEST(ProfileRepairTest, ValuesOutOfRangeAreCorrectedAndCounted)
{
    // Each case writes one hex value over a key of the whole saved file. Values beyond a bound end
    // at that bound: XDpi 0x9 becomes 5; 0xffffffff, read as -1, becomes 0; XSpeed -2 becomes -1.
    // Button codes that no menu offers become 12, while 0x27 (39) stays. When two rates are
    // chosen, the first one stays. When none is chosen, the factory's 500 Hz is used.
    const struct {
        const char* key;
        const char* value;
        int corrected;
        std::vector<std::pair<Region, int32_t>> expected;
    } cases[] = {
        {"XDpi", "0x9", 1, {{XDpi, 5}}},
        {"XDpi", "0xffffffff", 1, {{XDpi, 0}}},
        {"RLED", "0x40", 1, {{RLED, 16}, {AlwaysOn1, 1}}},
        {"XDblClk", "0xc", 1, {{XDblClk, 9}}},
        {"XSpeed", "0xfffffffe", 1, {{XSpeed, -1}}},
        {"XScroll", "0x1f", 0, {{XScroll, 31}}}, // 32 lines a notch, as a desktop may have
        {"C1", "0x1000000", 1, {{C1, 0xFFFFFF}}},
        {"Breathing", "0x5", 1, {{Breathing, 1}}},
        // A code no menu offers is the disabled button the mouse took it for.
        {"Button4", "0x0", 1, {{Button4, 12}}},
        {"Button4", "0x2a", 1, {{Button4, 12}}},
        {"Button4", "0xa", 1, {{Button4, 12}}},
        {"Button4", "0x27", 0, {{Button4, 39}}},
        // Two rates: the first stays; none: the factory's.
        {"125Hz", "0x1", 1, {{Rate125Hz, 1}, {Rate1000Hz, 0}}},
        {"1000Hz", "0x0", 1, {{Rate500Hz, 1}, {Rate1000Hz, 0}}},
        {"1000Hz", "0x3", 1, {{Rate1000Hz, 1}}},
        {"Colorful", "0x1", 1, {{SingleColor, 1}, {Colorful, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        IniFile file = profileText({});
        // Overwrites the key in the parsed file. Every other key stays, so the missing count must
        // be 0.
        ASSERT_TRUE(file.SetString(kProfileSection, c.key, c.value));
        const Loaded loaded = load(file);
        EXPECT_EQ(loaded.repairs, (ProfileRepairs{0, c.corrected}));
        for (const auto& [region, value] : c.expected) {
            EXPECT_EQ(loaded.record[region], value) << "region " << region;
        }
    }
}

// However the file came, the window and the mouse get a record they can take.
TEST(ProfileRepairTest, EveryRadioGroupHasOneMemberAndEveryValueIsInRange)
{
    // Every labelled region gets either a huge value or a negative one, alternating by region
    // parity.
    IniFile garbage(TextEncoding::Ansi);
    for (int region = 0; region < kRegionCount; ++region) {
        const std::string_view key =
            LookupText(TextTable::RegionLabelTable, region, Language::English);
        // Regions without an English label have no key, so no line is written for them.
        if (!key.empty()) {
            ASSERT_TRUE(
                garbage.SetString(kProfileSection, key, region % 2 == 0 ? "0x7fffffff" : "-9"));
        }
    }
    const Loaded loaded = load(garbage);
    for (const SettingEntry& entry : SettingEntries) {
        SCOPED_TRACE(entry.name);
        const int32_t value = loaded.record[entry.region];
        // Function codes are checked by the menu that offers them rather than by a numeric range.
        if (entry.kind == SettingKind::Function) {
            EXPECT_NE(FunctionMenuGroup(value), MenuGroup::None);
        } else if (entry.region != XSpeed && entry.region != XScroll) {
            EXPECT_GE(value, entry.minimum);
            EXPECT_LE(value, entry.maximum);
        }
    }
    // Summing the members counts the chosen ones only while each member holds 0 or 1. A total of 1
    // means exactly one choice per group.
    for (const RadioGroup group :
         {RadioGroup::LightMode, RadioGroup::ReportRate, RadioGroup::Light1, RadioGroup::Light2,
          RadioGroup::Light3, RadioGroup::WheelMode, RadioGroup::Brightness,
          RadioGroup::BreathingSpeed, RadioGroup::Profile, RadioGroup::Page}) {
        int members = 0;
        for (const Region member : RadioGroupMembers(group)) {
            members += loaded.record[member];
        }
        EXPECT_EQ(members, 1) << static_cast<int>(group);
    }
    // At least one of the garbage values has to be counted as corrected.
    EXPECT_GT(loaded.repairs.outOfRange, 0);
}

// When both counts are 0, the text is empty. A count of 0 leaves its part out of the sentence, as
// the {0, 1} case shows.
TEST(ProfileRepairTest, TheLineSaysBothCountsOrNothing)
{
    EXPECT_EQ(DescribeProfileRepairs({}, Language::English), "");
    EXPECT_EQ(DescribeProfileRepairs({127, 2}, Language::English),
              "The profile was loaded with corrections: missing settings, given the factory "
              "values: 127; values out of range, corrected: 2.");
    EXPECT_EQ(DescribeProfileRepairs({0, 1}, Language::English),
              "The profile was loaded with corrections: values out of range, corrected: 1.");
    // Only the count is checked in Turkish, so the wording of that translation can change freely.
    EXPECT_NE(DescribeProfileRepairs({3, 0}, Language::Turkish).find("3"), std::string::npos);
}

// The factory profile is read over the built-in values, and missing stands for them.
TEST(ProfileRepairTest, FactoryRecordComesFromTheFactoryProfile)
{
    // The shipped factory profile must load as exactly the built-in values. A file that does not
    // exist must give those same values.
    const SettingsRecord shipped =
        ReadFactoryRecord(BEXLAN_SOURCE_DIR "/data/DefSet.ini", Language::English);
    EXPECT_EQ(shipped.RegionValues, BuiltInFactoryRecord().RegionValues);
    const SettingsRecord none =
        ReadFactoryRecord(BEXLAN_SOURCE_DIR "/data/missing.ini", Language::English);
    EXPECT_EQ(none.RegionValues, BuiltInFactoryRecord().RegionValues);
}

} // namespace
} // namespace bexlan
