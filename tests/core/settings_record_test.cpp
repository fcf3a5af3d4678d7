/*
 * Checks the factory region table, lookup by name and by region, and the editing rules that keep a
 * SettingsRecord consistent: radio groups, on/off toggles, bounded steppers and light choices
 * derived from levels. It also checks the conversion between record steps and desktop pointer
 * values in both directions. Most tests start from defaults(), a fresh record holding
 * DefaultSettings, and set region values through record[region]. They then call one editing or
 * conversion function and compare its EditResult (Changed, Unchanged or NotApplicable) and the
 * region values that follow.
 */
#include "core/settings_record.h"

#include "support/default_settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace bexlan {
namespace {

// Spot-checks named defaults, then counts every non-zero entry, so a stray non-zero default
// anywhere in DefaultSettings fails even if its region is not in this table.
TEST(SettingsDefaults, FactoryValues)
{
    // Pairs of region and expected factory value. Plain numbers are regions without an enumerator
    // and are checked like the rest. The zeros pin entries that must stay off, such as Colorful,
    // Rate1000Hz and C8.
    const std::pair<int, int32_t> expected[] = {
        {Button1, 1},     {Button2, 2},      {Button3, 3},     {Button4, 4},     {Button5, 5},
        {Button6, 26},    {Button7, 6},      {Button8, 22},    {Button9, 23},    {Button10, 28},
        {SingleColor, 1}, {Colorful, 0},     {Rate500Hz, 1},   {Rate1000Hz, 0},  {LightOff1, 0},
        {AlwaysOn3, 1},   {HShine, 1},       {RLED, 1},        {GLED, 1},        {52, 9},
        {54, 9},          {XDpi, 1},         {WheelLines, 1},  {WheelScreen, 0}, {XSpeed, 4},
        {XScroll, 2},     {XDblClk, 4},      {BrightHigh, 1},  {BreathQuick, 1}, {C0, 0x00FF0000},
        {C1, 0x000000FF}, {C4, 0x00FF00FF},  {C7, 0x00FFFFFF}, {C8, 0},          {Settings1, 0},
        {BasicPage, 1},   {AdvancedPage, 0}, {51, 0},          {114, 0},         {130, 0},
    };
    for (const auto& [region, value] : expected) {
        // The streamed region number names the failing entry, since EXPECT_EQ alone shows only the
        // two values.
        EXPECT_EQ(DefaultSettings[region], value) << "region " << region;
    }
    // Counts over the whole table, not just the listed regions; 38 is the sum 10 + 9 + 11 + 8
    // given below.
    int nonZero = 0;
    for (int32_t value : DefaultSettings) {
        nonZero += value != 0 ? 1 : 0;
    }
    // 10 buttons, 9 radio choices, 11 levels and 8 colours (C8 is black).
    EXPECT_EQ(nonZero, 38);
}

// Regions and names must both be unique, and FindSetting must return a pointer to that very table
// entry, not to an equal copy.
TEST(SettingsDefaults, TableNamesEachEntryOnce)
{
    std::set<int> regions;
    std::set<std::string_view> names;
    for (const SettingEntry& entry : SettingEntries) {
        EXPECT_TRUE(regions.insert(entry.region).second) << entry.name;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(FindSetting(entry.name), &entry);
        // int{entry.region} selects the integer overload of FindSetting, the same one called with
        // raw numbers below.
        EXPECT_EQ(FindSetting(int{entry.region}), &entry);
    }
    // Region 51 has a factory value but no table entry, so the lookup yields nullptr; kNoRegion,
    // -1 and the lowercase name "xdpi" find nothing either.
    EXPECT_EQ(FindSetting(51), nullptr);
    EXPECT_EQ(FindSetting(kNoRegion), nullptr);
    EXPECT_EQ(FindSetting(-1), nullptr);
    EXPECT_EQ(FindSetting("xdpi"), nullptr);
}

// ResetToDefaults rewrites only RegionValues. Key combos, macro lengths and the macro path survive
// it, and ClearKeysAndMacros is what zeroes the combos and lengths, so a full reset needs both
// calls.
TEST(SettingsDefaults, ResetTouchesOnlyRegionValues)
{
    SettingsRecord record;
    // Filling every region first means the comparison after the reset only holds where regions
    // were rewritten to their defaults.
    record.RegionValues.fill(77);
    record.KeyCombo[3] = {46};
    record.MacroImageLength[2] = 20;
    record.MacroFilePath = "/tmp/a.mac";
    ResetToDefaults(record);
    EXPECT_EQ(record.RegionValues, DefaultSettings);
    EXPECT_EQ(record.KeyCombo[3][0], 46);
    EXPECT_EQ(record.MacroImageLength[2], 20);
    EXPECT_EQ(record.MacroFilePath, "/tmp/a.mac");

    ClearKeysAndMacros(record);
    EXPECT_EQ(record.KeyCombo[3][0], 0);
    EXPECT_EQ(record.MacroImageLength[2], 0);
}

// For every group but Profile, the defaults of its members sum to exactly 1, and RadioGroupOf maps
// each member back to its group. Every Profile member starts at 0, so no profile is selected.
TEST(SettingsDefaults, EveryRadioGroupButProfilesHasOneDefault)
{
    const RadioGroup groups[] = {
        RadioGroup::LightMode,  RadioGroup::ReportRate,     RadioGroup::Light1,
        RadioGroup::Light2,     RadioGroup::Light3,         RadioGroup::WheelMode,
        RadioGroup::Brightness, RadioGroup::BreathingSpeed, RadioGroup::Page};
    for (RadioGroup group : groups) {
        int selected = 0;
        for (Region member : RadioGroupMembers(group)) {
            EXPECT_EQ(RadioGroupOf(member), group);
            // Summing rather than counting non-zero members also fails when a default member holds
            // some value other than 1.
            selected += DefaultSettings[member];
        }
        EXPECT_EQ(selected, 1) << static_cast<int>(group);
    }
    for (Region member : RadioGroupMembers(RadioGroup::Profile)) {
        EXPECT_EQ(DefaultSettings[member], 0);
    }
}

// SelectRadio sets the clicked member to 1 and every other member of its group to 0. It returns
// Unchanged only when the group already looked exactly like that.
TEST(SettingsEditing, SelectRadioLeavesExactlyTheClickedMember)
{
    SettingsRecord record = defaults();
    EXPECT_EQ(SelectRadio(record, Rate250Hz), EditResult::Changed);
    EXPECT_EQ(SelectRadio(record, Rate1000Hz), EditResult::Changed);
    EXPECT_EQ(record[Rate125Hz] + record[Rate250Hz] + record[Rate500Hz], 0);
    EXPECT_EQ(record[Rate1000Hz], 1);
    EXPECT_EQ(SelectRadio(record, Rate1000Hz), EditResult::Unchanged);

    // A profile may leave two members set; selecting repairs the group.
    record[Settings2] = 1;
    // 7 is a non-boolean leftover that SelectRadio must zero too, not only members equal to 1.
    record[Settings4] = 7;
    EXPECT_EQ(SelectRadio(record, Settings5), EditResult::Changed);
    for (Region member : RadioGroupMembers(RadioGroup::Profile)) {
        EXPECT_EQ(record[member], member == Settings5 ? 1 : 0);
    }

    // Other groups stay as they were.
    EXPECT_EQ(record[SingleColor], 1);
    EXPECT_EQ(record[BrightHigh], 1);
}

// Each edit function rejects regions that are not of its kind, and unknown numbers, with
// NotApplicable. The final comparison with the untouched copy shows that none of them wrote
// anything.
TEST(SettingsEditing, OnlySettingsOfTheRightKindAreEdited)
{
    SettingsRecord record = defaults();
    const SettingsRecord before = record;
    // XDpi is stepped, Breathing is toggled, and 51 has no table entry; none of them belongs to a
    // radio group.
    for (int region : {int{XDpi}, int{Breathing}, int{Button3}, 51, 114, kNoRegion, -1}) {
        EXPECT_EQ(SelectRadio(record, region), EditResult::NotApplicable) << region;
    }
    for (int region : {int{Rate500Hz}, int{HShine}, 19, kNoRegion}) {
        EXPECT_EQ(Toggle(record, region), EditResult::NotApplicable) << region;
    }
    // 17 is HShine's up arrow (see ArrowRegionsNameTheirStepper). Step takes the stepper's value
    // region, so passing the arrow region itself is NotApplicable.
    for (int region : {int{Rate500Hz}, int{Breathing}, 17, kNoRegion}) {
        EXPECT_EQ(Step(record, region, StepDirection::Up), EditResult::NotApplicable) << region;
    }
    EXPECT_EQ(record.RegionValues, before.RegionValues);
}

// Toggle turns 0 into 1 and anything else into 0, so a stray 2 comes back as 0.
TEST(SettingsEditing, ToggleSwitchesBetweenZeroAndOne)
{
    SettingsRecord record = defaults();
    EXPECT_EQ(Toggle(record, Breathing), EditResult::Changed);
    EXPECT_EQ(record[Breathing], 1);
    Toggle(record, Breathing);
    EXPECT_EQ(record[Breathing], 0);
    record[EnhancedPrecision] = 2; // from a hand-edited profile
    Toggle(record, EnhancedPrecision);
    EXPECT_EQ(record[EnhancedPrecision], 0);
}

// One Step call: the region and its starting value, the direction, and the value and result
// expected afterwards.
struct StepCase {
    Region region;
    int32_t start;
    StepDirection direction;
    int32_t expected;
    EditResult result;
};

// Step moves a value by one and reports Unchanged at either end of its range. From the cases:
// HShine runs 0 to 7, the LED levels 0 to 16 and XDpi up to 5. XSpeed, XDblClk and SpareLevel2
// stop at 9, and XScroll stops at 0.
TEST(SettingsEditing, StepStaysWithinItsRange)
{
    constexpr auto up = StepDirection::Up;
    constexpr auto down = StepDirection::Down;
    const StepCase cases[] = {
        {HShine, 0, down, 0, EditResult::Unchanged},
        {HShine, 6, up, 7, EditResult::Changed},
        {HShine, 7, up, 7, EditResult::Unchanged},
        {RLED, 16, up, 16, EditResult::Unchanged},
        {YLED, 15, up, 16, EditResult::Changed},
        {GLED, 1, down, 0, EditResult::Changed},
        {XDpi, 5, up, 5, EditResult::Unchanged},
        {XSpeed, 9, up, 9, EditResult::Unchanged},
        {XScroll, 0, down, 0, EditResult::Unchanged},
        {XDblClk, 8, up, 9, EditResult::Changed},
        {SpareLevel2, 9, up, 9, EditResult::Unchanged},
        // Values from outside are never pushed further out, but can come back in.
        {HShine, 20, up, 20, EditResult::Unchanged},
        {HShine, 20, down, 19, EditResult::Changed},
        {XSpeed, -1, down, -1, EditResult::Unchanged},
        {XSpeed, -1, up, 0, EditResult::Changed},
        {XDblClk, std::numeric_limits<int32_t>::min(), down, std::numeric_limits<int32_t>::min(),
         EditResult::Unchanged},
    };
    // Each case starts from fresh defaults, so an edit in one case cannot leak into the next.
    for (const StepCase& c : cases) {
        SettingsRecord record = defaults();
        record[c.region] = c.start;
        EXPECT_EQ(Step(record, c.region, c.direction), c.result) << c.region << " " << c.start;
        EXPECT_EQ(record[c.region], c.expected) << c.region << " " << c.start;
    }
}

// ChooseLightByLevel sets a light's off/on pair from its level. Level 0 selects LightOff, levels 1
// to 16 select AlwaysOn, and a level outside 0 to 16 leaves both as they were. The level itself is
// never changed.
TEST(SettingsEditing, EachLightShowsOffOrOnAsItsLevelMakesIt)
{
    const struct {
        int32_t level;
        int32_t off, on; // before
        int32_t expectedOff, expectedOn;
        EditResult result;
    } cases[] = {
        {1, 1, 0, 0, 1, EditResult::Changed},  // "Light off" at level 1 lit the mouse
        {16, 0, 0, 0, 1, EditResult::Changed}, // no choice at all
        {0, 0, 1, 1, 0, EditResult::Changed},  // "Always on" at level 0 did not
        {3, 0, 1, 0, 1, EditResult::Unchanged},  {0, 1, 0, 1, 0, EditResult::Unchanged},
        {-2, 1, 0, 1, 0, EditResult::Unchanged}, // no level the mouse knows: left as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.off << c.on);
        SettingsRecord record = defaults();
        record[YLED] = c.level;
        record[LightOff2] = c.off;
        record[AlwaysOn2] = c.on;
        // FindLight gives the same light whether it is looked up by its AlwaysOn choice or by its
        // level region.
        ASSERT_EQ(FindLight(AlwaysOn2), FindLight(YLED));
        EXPECT_EQ(ChooseLightByLevel(record, *FindLight(YLED)), c.result);
        EXPECT_EQ(record[LightOff2], c.expectedOff);
        EXPECT_EQ(record[AlwaysOn2], c.expectedOn);
        EXPECT_EQ(record[YLED], c.level);
    }
    // XDpi is a stepper that belongs to no light, so FindLight returns nullptr.
    EXPECT_EQ(FindLight(XDpi), nullptr);

    // ChooseLightsByLevel applies the rule to every light. RLED and GLED at 0 switch lights 1 and
    // 3 off, while light 2 ends on AlwaysOn2 as its untouched level makes it.
    SettingsRecord record = defaults();
    record[RLED] = 0;
    record[GLED] = 0;
    ChooseLightsByLevel(record);
    EXPECT_EQ(record[LightOff1], 1);
    EXPECT_EQ(record[AlwaysOn2], 1);
    EXPECT_EQ(record[LightOff3], 1);
}

// Five up-clicks on arrow region 46 take XDpi from 0 to its top of 5, and the sixth reports
// Unchanged. The arrow also names region 51 to repaint alongside the value.
TEST(SettingsEditing, DpiArrowClickedSixTimesFromZero)
{
    SettingsRecord record = defaults();
    record[XDpi] = 0;
    const auto arrow = FindStepperArrow(46);
    ASSERT_TRUE(arrow.has_value());
    EXPECT_EQ(arrow->direction, StepDirection::Up);
    EXPECT_EQ(arrow->stepper->alsoRepaint, 51);
    for (int click = 0; click < 5; ++click) {
        EXPECT_EQ(Step(record, arrow->stepper->value, arrow->direction), EditResult::Changed);
    }
    EXPECT_EQ(Step(record, arrow->stepper->value, arrow->direction), EditResult::Unchanged);
    EXPECT_EQ(record[XDpi], 5);
}

// FindStepperArrow maps an arrow region to its stepper's value region and direction. Up and down
// do not follow one fixed order (17 is up but 47 is down), so each arrow is listed; 36 and 19 are
// no arrows.
TEST(SettingsEditing, ArrowRegionsNameTheirStepper)
{
    const struct {
        int arrow;
        Region value;
        StepDirection direction;
    } cases[] = {
        {17, HShine, StepDirection::Up},    {18, HShine, StepDirection::Down},
        {27, RLED, StepDirection::Down},    {30, YLED, StepDirection::Up},
        {35, GLED, StepDirection::Down},    {41, SpareLevel1, StepDirection::Down},
        {47, XDpi, StepDirection::Down},    {72, XSpeed, StepDirection::Up},
        {75, XScroll, StepDirection::Down}, {76, XDblClk, StepDirection::Up},
    };
    for (const auto& c : cases) {
        const auto arrow = FindStepperArrow(c.arrow);
        ASSERT_TRUE(arrow.has_value()) << c.arrow;
        EXPECT_EQ(arrow->stepper->value, c.value) << c.arrow;
        EXPECT_EQ(arrow->direction, c.direction) << c.arrow;
    }
    EXPECT_FALSE(FindStepperArrow(36).has_value());
    EXPECT_FALSE(FindStepperArrow(19).has_value());
}

// Levels 0 to 7 map to the codes in this table. Anything below 0 gives the level-0 code 2 and
// anything above 7 gives the level-7 code 26, even at the int32 extremes.
TEST(SettingsHShine, CodesOfTheLevels)
{
    const uint16_t expected[] = {2, 4, 6, 8, 11, 15, 20, 26};
    for (int level = 0; level < 8; ++level) {
        EXPECT_EQ(HShineCode(level), expected[level]);
    }
    EXPECT_EQ(HShineCode(-1), 2);
    EXPECT_EQ(HShineCode(8), 26);
    EXPECT_EQ(HShineCode(std::numeric_limits<int32_t>::min()), 2);
    EXPECT_EQ(HShineCode(std::numeric_limits<int32_t>::max()), 26);
}

// Step 0 is the slowest double-click time (900 ms) and step 9 the fastest (200 ms); the gaps
// between steps are uneven.
TEST(PointerConversion, DoubleClickTimeOfEachStep)
{
    const uint32_t expected[] = {900, 800, 750, 650, 600, 500, 400, 350, 250, 200};
    SettingsRecord record = defaults();
    for (int step = 0; step <= 9; ++step) {
        record[XDblClk] = step;
        EXPECT_EQ(PointerValuesFromRecord(record).doubleClickMs, expected[step]) << step;
    }
}

// Speed is 2 × step + 2 kept within 1 to 20, so step 4 gives 10 and step -1 gives 1. Wheel lines
// are step + 1 with a floor of 0, and WheelScreen turns them into -1. Double-click steps past the
// table keep going (10 gives 100 ms), and the result stays between 100 and 5000 ms.
TEST(PointerConversion, DesktopValuesFromRecord)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t speedStep, scrollStep, wheelScreen, clickStep;
        WindowsPointerValues expected;
    } cases[] = {
        {4, 2, 0, 4, {10, 3, 600}}, // the factory values
        {0, 0, 0, 9, {2, 1, 200}},
        {9, 9, 0, 0, {20, 10, 900}},
        {9, 9, 1, 0, {20, -1, 900}},  // one screen per notch, whatever XScroll says
        {-1, -1, 0, 10, {1, 0, 100}}, // what a speed of 1 and 0 wheel lines read back as
        {-3, 12, 0, -3, {1, 13, 1150}},
        // Extremes from a damaged profile still give usable values, without overflow.
        {kMax, kMax, 0, kMin, {20, kMax, 5000}},
        {kMin, kMin, 0, kMax, {1, 0, 100}},
    };
    for (const auto& c : cases) {
        SettingsRecord record = defaults();
        record[XSpeed] = c.speedStep;
        record[XScroll] = c.scrollStep;
        record[WheelScreen] = c.wheelScreen;
        record[WheelLines] = 0; // not consulted
        record[XDblClk] = c.clickStep;
        const WindowsPointerValues values = PointerValuesFromRecord(record);
        EXPECT_EQ(values.speed, c.expected.speed) << c.speedStep;
        EXPECT_EQ(values.wheelLines, c.expected.wheelLines) << c.scrollStep;
        EXPECT_EQ(values.doubleClickMs, c.expected.doubleClickMs) << c.clickStep;
    }
}

// The inverse of the speed rule: 10 gives step 4, 20 gives 9, and 2 or 3 give 0. An odd 11 rounds
// down to 4, and 1 gives -1, one below the range, so PointerValuesFromRecord returns 1 again.
TEST(PointerConversion, RecordFromDesktopValues)
{
    const struct {
        int32_t speed;
        int32_t speedStep;
    } speeds[] = {{10, 4}, {20, 9}, {2, 0}, {3, 0}, {11, 4}, {1, -1}};
    for (const auto& c : speeds) {
        SettingsRecord record = defaults();
        TakePointerValues(record, {c.speed, 3, 600});
        EXPECT_EQ(record[XSpeed], c.speedStep) << c.speed;
    }
}

// Every step's own time reads back as that step, so a restart or a plain Apply never moves
// the desktop's double-click time; other times land on the nearest step.
TEST(PointerConversion, DoubleClickTimeReadsBackAsTheNearestStep)
{
    // Every step from 0 to kMaxDoubleClickStep must survive PointerValuesFromRecord followed by
    // TakePointerValues.
    for (int32_t step = 0; step <= kMaxDoubleClickStep; ++step) {
        SettingsRecord record = defaults();
        record[XDblClk] = step;
        TakePointerValues(record, PointerValuesFromRecord(record));
        EXPECT_EQ(record[XDblClk], step) << "step " << step;
    }

    // Each time lands on the step with the nearest time, and an exact tie such as 225 ms goes to
    // the slower step. Anything slower than 900 ms, up to the largest uint32, reads as step 0
    // rather than being extrapolated.
    const struct {
        uint32_t ms;
        int32_t step;
    } times[] = {
        {0, 9},    {199, 9},  {224, 9},         {225, 8}, // 200 and 250 equally near: the slower
        {300, 7},  {374, 7},  {376, 6},         {450, 5}, // 350 | 400 | 500
        {549, 5},  {550, 4},  {625, 3},         {700, 2}, // 500 | 600 | 650 | 750
        {775, 1},  {850, 0},  {874, 0},         {950, 0}, // 800 | 900
        {1025, 0}, {5000, 0}, {0xFFFFFFFFu, 0},           // slower than any step
    };
    for (const auto& c : times) {
        SettingsRecord record = defaults();
        TakePointerValues(record, {10, 3, c.ms});
        EXPECT_EQ(record[XDblClk], c.step) << c.ms << " ms";
    }
}

// kWheelScrollsScreen sets WheelScreen and clears WheelLines without touching XScroll, so the line
// step survives a later switch back. A line count instead sets XScroll to count - 1, so 0 lines
// gives -1 and int32 min stays min instead of wrapping.
TEST(PointerConversion, WheelLinesAndScreen)
{
    SettingsRecord record = defaults();
    record[XScroll] = 6;
    TakePointerValues(record, {10, kWheelScrollsScreen, 600});
    EXPECT_EQ(record[WheelScreen], 1);
    EXPECT_EQ(record[WheelLines], 0);
    EXPECT_EQ(record[XScroll], 6);

    TakePointerValues(record, {10, 0, 600});
    EXPECT_EQ(record[WheelScreen], 0);
    EXPECT_EQ(record[WheelLines], 1);
    EXPECT_EQ(record[XScroll], -1);

    TakePointerValues(record, {10, std::numeric_limits<int32_t>::min(), 600});
    EXPECT_EQ(record[XScroll], std::numeric_limits<int32_t>::min());
}

// After the read-back has applied the factory values, a fresh start reads them back as the
// factory steps; other desktop values survive an apply unchanged.
TEST(PointerConversion, RoundTrips)
{
    // Each desktop set must come back unchanged after TakePointerValues and
    // PointerValuesFromRecord, including speed 1, 0 lines, 30 lines and the acceleration flag,
    // which is stored as EnhancedPrecision 0 or 1.
    const WindowsPointerValues cases[] = {
        {10, 3, 600, false}, {1, 0, 900, true},  {20, -1, 200, false},
        {6, 30, 500, true},  {2, 1, 200, false},
    };
    for (const WindowsPointerValues& desktop : cases) {
        SettingsRecord record = defaults();
        TakePointerValues(record, desktop);
        EXPECT_EQ(record[EnhancedPrecision], desktop.acceleration ? 1 : 0);
        const WindowsPointerValues applied = PointerValuesFromRecord(record);
        EXPECT_EQ(applied.speed, desktop.speed);
        EXPECT_EQ(applied.wheelLines, desktop.wheelLines);
        EXPECT_EQ(applied.doubleClickMs, desktop.doubleClickMs);
        EXPECT_EQ(applied.acceleration, desktop.acceleration);
    }
    // Reading back the factory record's own output changes no region at all, so a first start
    // never alters the record.
    const SettingsRecord factory = defaults();
    SettingsRecord record = factory;
    TakePointerValues(record, PointerValuesFromRecord(factory));
    EXPECT_EQ(record.RegionValues, factory.RegionValues);
}

} // namespace
} // namespace bexlan
