/*
 * Defines the table of every setting a SettingsRecord carries: its region, name, default, kind,
 * range, radio group and on-screen control. It also holds the editing rules built on that table.
 * SettingEntries feeds DefaultSettings and the lookups by region or name. SelectRadio, Toggle,
 * Step and the light helpers change a record in place and report Changed, Unchanged or
 * NotApplicable. The last part converts between the record's pointer steps and the desktop's
 * pointer values, in both directions. That conversion does its arithmetic in 64 bits and clamps
 * the results, so hand-edited values still give in-range results.
 */
#include "core/settings_record.h"

#include "core/button_functions.h"

#include <algorithm>
#include <limits>

namespace bexlan {

namespace {

using K = SettingKind;
using G = RadioGroup;
using C = SettingControl;

// The largest 0x00BBGGRR value, which is white; the top byte stays zero.
constexpr int32_t kLastColour = 0x00FFFFFF;

// A button slot: its default is a function code, and its range is the whole span of function
// codes.
constexpr SettingEntry function(Region region, std::string_view name, int32_t code)
{
    const int32_t first = kFirstFunctionCode;
    const int32_t last = kLastFunctionCode;
    return {region, name, code, K::Function, first, last, G::None, C::Slot};
}

// `selected` becomes the default, so the one member given 1 is the group's initial choice.
constexpr SettingEntry radio(Region region, std::string_view name, RadioGroup group,
                             int32_t selected, SettingControl control)
{
    return {region, name, selected, K::Radio, 0, 1, group, control};
}

// Toggles start off (0), and their range is 0..1.
constexpr SettingEntry toggle(Region region, std::string_view name, SettingControl control)
{
    return {region, name, 0, K::Toggle, 0, 1, G::None, control};
}

// Levels run from 0 to `maximum`. Only the three spare levels pass C::None, which keeps them off
// screen.
constexpr SettingEntry level(Region region, std::string_view name, int32_t maximum, int32_t value,
                             SettingControl control = C::Number)
{
    return {region, name, value, K::Level, 0, maximum, G::None, control};
}

constexpr SettingEntry colour(Region region, std::string_view name, int32_t value)
{
    return {region, name, value, K::Colour, 0, kLastColour, G::None, C::Swatch};
}

} // namespace

// The order follows the regions. Each radio group has exactly one member defaulting to 1, except
// Profile, where all five start at 0.
const std::array<SettingEntry, kSettingEntryCount> SettingEntries{{
    function(Button1, "Button1", 1),
    function(Button2, "Button2", 2),
    function(Button3, "Button3", 3),
    function(Button4, "Button4", 4),
    function(Button5, "Button5", 5),
    function(Button6, "Button6", 26),
    function(Button7, "Button7", 6),
    function(Button8, "Button8", 22),
    function(Button9, "Button9", 23),
    function(Button10, "Button10", 28),
    radio(SingleColor, "SingleColor", G::LightMode, 1, C::Option),
    radio(Colorful, "Colorful", G::LightMode, 0, C::Option),
    toggle(Breathing, "Breathing", C::Check),
    radio(Rate125Hz, "Rate125Hz", G::ReportRate, 0, C::Pill),
    radio(Rate250Hz, "Rate250Hz", G::ReportRate, 0, C::Pill),
    radio(Rate500Hz, "Rate500Hz", G::ReportRate, 1, C::Pill),
    radio(Rate1000Hz, "Rate1000Hz", G::ReportRate, 0, C::Pill),
    // The lights start on at level 1, as their levels say.
    radio(LightOff1, "LightOff1", G::Light1, 0, C::Option),
    radio(AlwaysOn1, "AlwaysOn1", G::Light1, 1, C::Option),
    radio(LightOff2, "LightOff2", G::Light2, 0, C::Option),
    radio(AlwaysOn2, "AlwaysOn2", G::Light2, 1, C::Option),
    radio(LightOff3, "LightOff3", G::Light3, 0, C::Option),
    radio(AlwaysOn3, "AlwaysOn3", G::Light3, 1, C::Option),
    level(HShine, "HShine", 7, 1),
    level(RLED, "RLED", 16, 1),
    level(YLED, "YLED", 16, 1),
    level(GLED, "GLED", 16, 1),
    level(SpareLevel1, "SpareLevel1", 9, 9, C::None),
    level(SpareLevel2, "SpareLevel2", 9, 9, C::None),
    level(SpareLevel3, "SpareLevel3", 9, 9, C::None),
    level(XDpi, "XDpi", 5, 1),
    toggle(EnhancedPrecision, "EnhancedPrecision", C::Chip),
    radio(WheelLines, "WheelLines", G::WheelMode, 1, C::CentredOption),
    radio(WheelScreen, "WheelScreen", G::WheelMode, 0, C::CentredOption),
    level(XSpeed, "XSpeed", 9, 4),
    level(XScroll, "XScroll", 9, 2),
    level(XDblClk, "XDblClk", 9, 4),
    radio(BrightHigh, "BrightHigh", G::Brightness, 1, C::Pill),
    radio(BrightMiddle, "BrightMiddle", G::Brightness, 0, C::Pill),
    radio(BrightLow, "BrightLow", G::Brightness, 0, C::Pill),
    radio(BrightOff, "BrightOff", G::Brightness, 0, C::Pill),
    radio(BreathQuick, "BreathQuick", G::BreathingSpeed, 1, C::Pill),
    radio(BreathMiddle, "BreathMiddle", G::BreathingSpeed, 0, C::Pill),
    radio(BreathSlow, "BreathSlow", G::BreathingSpeed, 0, C::Pill),
    radio(BreathOff, "BreathOff", G::BreathingSpeed, 0, C::Pill),
    // Colours are 0x00BBGGRR.
    colour(C0, "C0", 0x00FF0000),
    colour(C1, "C1", 0x000000FF),
    colour(C2, "C2", 0x0000FF00),
    colour(C3, "C3", 0x00FF0000),
    colour(C4, "C4", 0x00FF00FF),
    colour(C5, "C5", 0x0000FFFF),
    colour(C6, "C6", 0x00FFFF00),
    colour(C7, "C7", 0x00FFFFFF),
    colour(C8, "C8", 0x00000000),
    radio(Settings1, "Settings1", G::Profile, 0, C::Pill),
    radio(Settings2, "Settings2", G::Profile, 0, C::Pill),
    radio(Settings3, "Settings3", G::Profile, 0, C::Pill),
    radio(Settings4, "Settings4", G::Profile, 0, C::Pill),
    radio(Settings5, "Settings5", G::Profile, 0, C::Pill),
    radio(BasicPage, "BasicPage", G::Page, 1, C::Tab),
    radio(AdvancedPage, "AdvancedPage", G::Page, 0, C::Tab),
    radio(ColorPage, "ColorPage", G::Page, 0, C::None),
}};

// Regions that no entry names stay 0. This is defined after SettingEntries in the same file, so
// its dynamic initialisation runs after the table is ready.
const std::array<int32_t, kRegionCount> DefaultSettings = [] {
    std::array<int32_t, kRegionCount> values{};
    for (const SettingEntry& entry : SettingEntries) {
        values[entry.region] = entry.defaultValue;
    }
    return values;
}();

const std::array<uint16_t, 8> HShineCodes{2, 4, 6, 8, 11, 15, 20, 26};

// Clamping makes an out-of-range level read as the nearest one: level 9 gives HShineCodes[7] = 26,
// and level -3 gives HShineCodes[0] = 2.
uint16_t HShineCode(int32_t level)
{
    const int32_t last = static_cast<int32_t>(HShineCodes.size()) - 1;
    return HShineCodes[static_cast<size_t>(std::clamp(level, 0, last))];
}

// A linear scan of the 62 entries. The pointer refers into the static table and stays valid for
// the whole run.
const SettingEntry* FindSetting(int region)
{
    for (const SettingEntry& entry : SettingEntries) {
        if (entry.region == region) {
            return &entry;
        }
    }
    return nullptr;
}

// Exact comparison, so "xdpi" does not find XDpi.
const SettingEntry* FindSetting(std::string_view name)
{
    for (const SettingEntry& entry : SettingEntries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Regions without an entry, such as the stepper arrows, fall back to None.
SettingControl SettingControlOf(int region)
{
    const SettingEntry* entry = FindSetting(region);
    return entry != nullptr ? entry->control : SettingControl::None;
}

// A whole-array copy. Every region value, the page and profile choices included, returns to its
// default.
void ResetToDefaults(SettingsRecord& record)
{
    record.RegionValues = DefaultSettings;
}

// MacroFilePath is left alone, so the profile still names its macro file.
void ClearKeysAndMacros(SettingsRecord& record)
{
    record.KeyCombo = {};
    record.MacroImage = {};
    record.MacroImageLength = {};
}

namespace {

// These lists must name the same regions that carry each group in SettingEntries. SelectRadio
// finds the group through the table but writes through these lists.
constexpr Region kLightModeMembers[] = {SingleColor, Colorful};
constexpr Region kReportRateMembers[] = {Rate125Hz, Rate250Hz, Rate500Hz, Rate1000Hz};
constexpr Region kLight1Members[] = {LightOff1, AlwaysOn1};
constexpr Region kLight2Members[] = {LightOff2, AlwaysOn2};
constexpr Region kLight3Members[] = {LightOff3, AlwaysOn3};
constexpr Region kWheelModeMembers[] = {WheelLines, WheelScreen};
constexpr Region kBrightnessMembers[] = {BrightHigh, BrightMiddle, BrightLow, BrightOff};
constexpr Region kBreathingMembers[] = {BreathQuick, BreathMiddle, BreathSlow, BreathOff};
constexpr Region kProfileMembers[] = {Settings1, Settings2, Settings3, Settings4, Settings5};
constexpr Region kPageMembers[] = {BasicPage, AdvancedPage, ColorPage};

} // namespace

RadioGroup RadioGroupOf(int region)
{
    const SettingEntry* entry = FindSetting(region);
    return entry != nullptr ? entry->group : RadioGroup::None;
}

// The spans point at the static arrays above, so they never dangle.
std::span<const Region> RadioGroupMembers(RadioGroup group)
{
    switch (group) {
    case RadioGroup::None:
        return {};
    case RadioGroup::LightMode:
        return kLightModeMembers;
    case RadioGroup::ReportRate:
        return kReportRateMembers;
    case RadioGroup::Light1:
        return kLight1Members;
    case RadioGroup::Light2:
        return kLight2Members;
    case RadioGroup::Light3:
        return kLight3Members;
    case RadioGroup::WheelMode:
        return kWheelModeMembers;
    case RadioGroup::Brightness:
        return kBrightnessMembers;
    case RadioGroup::BreathingSpeed:
        return kBreathingMembers;
    case RadioGroup::Profile:
        return kProfileMembers;
    case RadioGroup::Page:
        return kPageMembers;
    }
    return {};
}

// The new state is written member by member. Result stays Unchanged unless some member differed:
// selecting Rate500Hz when it is already the only 1 returns Unchanged.
EditResult SelectRadio(SettingsRecord& record, int region)
{
    const RadioGroup group = RadioGroupOf(region);
    if (group == RadioGroup::None) {
        return EditResult::NotApplicable;
    }
    EditResult result = EditResult::Unchanged;
    for (Region member : RadioGroupMembers(group)) {
        const int32_t wanted = member == region ? 1 : 0;
        if (record[member] != wanted) {
            record[member] = wanted;
            result = EditResult::Changed;
        }
    }
    return result;
}

// Looks the region up in the table, so a radio or level region returns NotApplicable instead of
// being flipped. A value of 5 from a profile becomes 0.
EditResult Toggle(SettingsRecord& record, int region)
{
    const SettingEntry* entry = FindSetting(region);
    if (entry == nullptr || entry->kind != SettingKind::Toggle) {
        return EditResult::NotApplicable;
    }
    int32_t& value = record[entry->region];
    value = value == 0 ? 1 : 0;
    return EditResult::Changed;
}

// Each maximum matches the maximum of the same level in SettingEntries. Step clamps with this
// copy, not with the entry, so change both together.
const std::array<Stepper, 11> Steppers{{
    {HShineUp, HShineDown, HShine, 7, kNoRegion},
    {RLEDUp, RLEDDown, RLED, 16, kNoRegion},
    {YLEDUp, YLEDDown, YLED, 16, kNoRegion},
    {GLEDUp, GLEDDown, GLED, 16, kNoRegion},
    {SpareLevel1Up, SpareLevel1Down, SpareLevel1, 9, SpareSlider1},
    {SpareLevel2Up, SpareLevel2Down, SpareLevel2, 9, SpareSlider2},
    {SpareLevel3Up, SpareLevel3Down, SpareLevel3, 9, SpareSlider3},
    {XDpiUp, XDpiDown, XDpi, 5, DpiSlider},
    {XSpeedUp, XSpeedDown, XSpeed, 9, XSpeedSlider},
    {XScrollUp, XScrollDown, XScroll, 9, XScrollSlider},
    {XDblClkUp, XDblClkDown, XDblClk, 9, XDblClkSlider},
}};

// Matches on the value region, not on the arrows; FindStepperArrow maps an arrow to its stepper.
// Example: XDpi at 5 stepping Up returns Unchanged, and XDpi at 7 from a profile stepping Down
// becomes 6.
EditResult Step(SettingsRecord& record, int valueRegion, StepDirection direction)
{
    const auto stepper = std::find_if(Steppers.begin(), Steppers.end(),
                                      [&](const Stepper& s) { return s.value == valueRegion; });
    if (stepper == Steppers.end()) {
        return EditResult::NotApplicable;
    }
    int32_t& value = record[stepper->value];
    if (direction == StepDirection::Up && value < stepper->maximum) {
        ++value;
        return EditResult::Changed;
    }
    if (direction == StepDirection::Down && value > 0) {
        --value;
        return EditResult::Changed;
    }
    return EditResult::Unchanged;
}

const std::array<Light, 3> Lights{{
    {RLED, LightOff1, AlwaysOn1},
    {YLED, LightOff2, AlwaysOn2},
    {GLED, LightOff3, AlwaysOn3},
}};

// Any of a light's three regions finds it: the level, "off" or "on".
const Light* FindLight(int region)
{
    const auto light = std::find_if(Lights.begin(), Lights.end(), [&](const Light& l) {
        return l.level == region || l.off == region || l.on == region;
    });
    return light != Lights.end() ? &*light : nullptr;
}

// Level 3 selects the light's "on" region, and level 0 its "off" region. The result is that of
// SelectRadio, so it is Changed only if the choice moved.
EditResult ChooseLightByLevel(SettingsRecord& record, const Light& light)
{
    const int32_t level = record[light.level];
    if (level < 0) {
        return EditResult::Unchanged;
    }
    return SelectRadio(record, level == 0 ? light.off : light.on);
}

void ChooseLightsByLevel(SettingsRecord& record)
{
    for (const Light& light : Lights) {
        // The results are dropped, because callers of the batch form need no per-light answer.
        static_cast<void>(ChooseLightByLevel(record, light));
    }
}

std::optional<StepperArrow> FindStepperArrow(int arrowRegion)
{
    for (const Stepper& stepper : Steppers) {
        if (stepper.upRegion == arrowRegion) {
            return StepperArrow{&stepper, StepDirection::Up};
        }
        if (stepper.downRegion == arrowRegion) {
            return StepperArrow{&stepper, StepDirection::Down};
        }
    }
    return std::nullopt;
}

namespace {

constexpr int64_t kMinDoubleClickMs = 100;
constexpr int64_t kMaxDoubleClickMs = 5000;

// Clamps a 64-bit intermediate to int32, so a value such as INT32_MAX + 1 becomes INT32_MAX
// instead of wrapping.
int32_t saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

// Worked values: step 6 gives 3 * 80 + 200 = 440, which rounds down to 400. Step 20 gives -680,
// which is clamped to 100. Step -100 gives 8920, which is clamped to 5000.
uint32_t DoubleClickTimeOfStep(int32_t step)
{
    // 64-bit arithmetic: the step may hold any value a profile gave.
    const int64_t ms =
        std::clamp<int64_t>((9 - int64_t{step}) * 80 + 200, kMinDoubleClickMs, kMaxDoubleClickMs);
    // Rounding happens after clamping, and both bounds are multiples of 50, so the result stays
    // within 100..5000.
    return static_cast<uint32_t>(ms / 50 * 50);
}

int32_t DoubleClickStep(uint32_t milliseconds)
{
    // Steps from the slowest up, so a time halfway between two steps stays with the slower.
    int32_t nearest = 0;
    uint32_t nearestDistance = std::numeric_limits<uint32_t>::max();
    // Step 0 has the longest time, so equal distances keep the earlier, slower step because the
    // comparison is strict. For 625 ms, step 3 (650) and step 4 (600) are both 25 away, and step 3
    // wins.
    for (int32_t step = 0; step <= kMaxDoubleClickStep; ++step) {
        const uint32_t written = DoubleClickTimeOfStep(step);
        const uint32_t distance =
            written > milliseconds ? written - milliseconds : milliseconds - written;
        if (distance < nearestDistance) {
            nearest = step;
            nearestDistance = distance;
        }
    }
    return nearest;
}

WindowsPointerValues PointerValuesFromRecord(const SettingsRecord& record)
{
    // 64-bit arithmetic: the steps may hold any value a profile or the desktop gave.
    WindowsPointerValues values{};
    // XSpeed 4 gives 10 and XSpeed 9 gives 20. XSpeed -5 gives -8, which is clamped to 1.
    values.speed = static_cast<int32_t>(
        std::clamp<int64_t>(2 * int64_t{record[XSpeed]} + 2, kMinPointerSpeed, kMaxPointerSpeed));
    // WheelLines is not consulted: WheelScreen alone decides.
    if (record[WheelScreen] != 0) {
        values.wheelLines = kWheelScrollsScreen;
    } else {
        // XScroll 2 gives 3 lines. XScroll -5 gives -4, which is raised to 0. saturate keeps
        // XScroll = INT32_MAX from overflowing in the + 1.
        values.wheelLines = std::max(0, saturate(int64_t{record[XScroll]} + 1));
    }
    values.doubleClickMs = DoubleClickTimeOfStep(record[XDblClk]);
    values.acceleration = record[EnhancedPrecision] != 0;
    return values;
}

void TakePointerValues(SettingsRecord& record, const WindowsPointerValues& values)
{
    // Integer division: speeds 10 and 11 both give step 4, and speed 20 gives 9.
    record[XSpeed] = values.speed / 2 - 1;
    record[EnhancedPrecision] = values.acceleration ? 1 : 0;
    if (values.wheelLines == kWheelScrollsScreen) {
        record[WheelScreen] = 1;
        record[WheelLines] = 0;
    } else {
        record[WheelScreen] = 0;
        record[WheelLines] = 1;
        // Widened to 64 bits before subtracting, so INT32_MIN lines does not overflow. For
        // example, 3 lines gives XScroll 2.
        record[XScroll] = saturate(int64_t{values.wheelLines} - 1);
    }
    record[XDblClk] = DoubleClickStep(values.doubleClickMs);
}

} // namespace bexlan
