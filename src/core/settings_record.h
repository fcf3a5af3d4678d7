#pragma once

#include "core/key_table.h"
#include "core/regions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bexlan {

inline constexpr int kButtonCount = 10;
inline constexpr int kMacroImageSize = 255;
// Whole 10-byte records that fit in a macro image.
inline constexpr int kMaxMacroRecords = 25;
inline constexpr int kMaxMacroImageLength = 10 * kMaxMacroRecords;

struct SettingsRecord {
    // Settings and UI flags by region number; see SettingEntries.
    std::array<int32_t, kRegionCount> RegionValues{};
    // Per button (index 0..9): the combination sent by the "Keyboard" function.
    std::array<KeyCombination, kButtonCount> KeyCombo{};
    // Per button: its macro as 10-byte device records with button number 0.
    std::array<std::array<uint8_t, kMacroImageSize>, kButtonCount> MacroImage{};
    // Per button: bytes of MacroImage in use, a multiple of 10.
    std::array<int32_t, kButtonCount> MacroImageLength{};
    // The macro file that belongs to the profile; UTF-8.
    std::string MacroFilePath;

    int32_t& operator[](Region region) { return RegionValues[region]; }
    int32_t operator[](Region region) const { return RegionValues[region]; }
};

// How an entry is edited on screen.
enum class SettingKind { Function, Radio, Toggle, Level, Colour };

// Radio groups: selecting one member clears the others.
enum class RadioGroup {
    None,
    LightMode,
    ReportRate,
    Light1,
    Light2,
    Light3,
    WheelMode,
    Brightness,
    BreathingSpeed,
    Profile,
    Page,
};

// What the window shows of an entry in its region: the element the skin draws there, and so
// where the region's caption goes.
enum class SettingControl {
    None,          // no place on screen
    Slot,          // a button's slot, showing its function
    Option,        // a radio mark in the region's first pixels, the caption right of it
    Check,         // a check mark there, the caption right of it
    CentredOption, // a radio mark there, any caption centred across the whole region
    Pill,          // a radio drawn as a pill around its caption
    Chip,          // a toggle drawn as a chip around its caption
    Number,        // a level's number box
    Tab,           // a page tab
    Swatch,        // a colour swatch
};

struct SettingEntry {
    Region region;
    std::string_view name; // the entry's own name, e.g. "XDpi"
    int32_t defaultValue;
    SettingKind kind;
    int32_t minimum; // the range of a stepper or toggle; for others the meaningful codes
    int32_t maximum;
    RadioGroup group;
    SettingControl control;
};

// Every entry of RegionValues that carries a setting or state, in region order. Entries
// not listed hold no setting and default to 0.
inline constexpr int kSettingEntryCount = 62;
extern const std::array<SettingEntry, kSettingEntryCount> SettingEntries;

// The entry of a region, or nullptr when the region carries no setting.
const SettingEntry* FindSetting(int region);
// The entry of a name ("XDpi", "Rate500Hz", ...), case-sensitive; nullptr when unknown.
const SettingEntry* FindSetting(std::string_view name);

// How region `region` shows its entry; None for a region without one.
SettingControl SettingControlOf(int region);

extern const std::array<int32_t, kRegionCount> DefaultSettings;

// Device codes of the eight HShine levels; only the low byte is sent.
extern const std::array<uint16_t, 8> HShineCodes;

// The device code of an HShine level. A level outside 0..7 (from a hand-edited profile)
// is taken as the nearest level, so the code shown and the code sent always agree.
uint16_t HShineCode(int32_t level);

// Copies DefaultSettings into RegionValues; keys, macros and the macro path stay.
void ResetToDefaults(SettingsRecord& record);

// Empties every KeyCombo, MacroImage and MacroImageLength.
void ClearKeysAndMacros(SettingsRecord& record);

// --- Editing rules of the main window -------------------------------------------------

RadioGroup RadioGroupOf(int region);
// Members of a group in region order; empty for RadioGroup::None.
std::span<const Region> RadioGroupMembers(RadioGroup group);

enum class EditResult { Changed, Unchanged, NotApplicable };

// Sets `region` to 1 and every other member of its group to 0. NotApplicable when the
// region is no radio member.
EditResult SelectRadio(SettingsRecord& record, int region);

// 0 becomes 1, anything else 0. NotApplicable when the region is no toggle.
EditResult Toggle(SettingsRecord& record, int region);

enum class StepDirection { Up, Down };

// One step of a level within its range: up only below the top, down only above 0, so an
// out-of-range value from a profile is never pushed further out. NotApplicable when the
// region has no stepper.
EditResult Step(SettingsRecord& record, int valueRegion, StepDirection direction);

// The arrow regions of the main window and the value each one steps.
struct Stepper {
    Region upRegion;
    Region downRegion;
    Region value;
    int32_t maximum; // the range is 0..maximum
    int alsoRepaint; // slider region repainted with the value, kNoRegion when none
};
extern const std::array<Stepper, 11> Steppers;

struct StepperArrow {
    const Stepper* stepper;
    StepDirection direction;
};
// The stepper an arrow region belongs to; nullopt for any other region.
std::optional<StepperArrow> FindStepperArrow(int arrowRegion);

// The three lights: a level, sent to the mouse, and an off/on choice, which only shows it.
// The mouse takes level 0 as off, so the choice follows the level and the level the choice.
struct Light {
    Region level;
    Region off; // "Light off N"
    Region on;  // "Always on N"
};
extern const std::array<Light, 3> Lights;

// The light whose level or off/on choice `region` is; nullptr for any other region.
const Light* FindLight(int region);

// Selects "Light off" for level 0 and "Always on" for a level above 0. A negative level (only
// from a hand-edited profile) leaves the choice as it is.
EditResult ChooseLightByLevel(SettingsRecord& record, const Light& light);
void ChooseLightsByLevel(SettingsRecord& record);

// --- Pointer settings of the desktop ----------------------------------------------------

// The pointer settings in the desktop's own units.
struct WindowsPointerValues {
    int32_t speed;          // 1..20
    int32_t wheelLines;     // lines per notch, -1 for one screen per notch
    uint32_t doubleClickMs; // double-click time
    // Pointer acceleration, which Windows calls "Enhance pointer precision".
    bool acceleration = false;

    friend bool operator==(const WindowsPointerValues&, const WindowsPointerValues&) = default;
};

inline constexpr int32_t kWheelScrollsScreen = -1;
// The desktop's pointer speeds.
inline constexpr int32_t kMinPointerSpeed = 1;
inline constexpr int32_t kMaxPointerSpeed = 20;

// What the record asks the desktop to use: speed 2 * XSpeed + 2, wheel -1 when WheelScreen
// is set else XScroll + 1, double-click (9 - XDblClk) * 80 + 200 rounded down to 50 ms,
// acceleration when EnhancedPrecision is not 0.
// Steps outside their range (only from hand-edited profiles or odd desktop values) never
// yield an invalid setting: speed is kept in 1..20, wheel lines at 0 or more, and the time
// in 100..5000 ms.
WindowsPointerValues PointerValuesFromRecord(const SettingsRecord& record);

inline constexpr int32_t kMaxDoubleClickStep = 9;

// The double-click time a step asks for: (9 - step) * 80 + 200 rounded down to 50 ms, so
// steps 9..0 give 200, 250, 350, 400, 500, 600, 650, 750, 800, 900 ms; kept in 100..5000 ms.
uint32_t DoubleClickTimeOfStep(int32_t step);
// The step 0..9 whose time is nearest to `milliseconds`, the slower of two equally near, so
// every step's own time reads back as that step and any other time as the closest one.
int32_t DoubleClickStep(uint32_t milliseconds);

// Takes the desktop's values into XSpeed, XScroll, WheelLines, WheelScreen, XDblClk and
// EnhancedPrecision: XSpeed = speed / 2 - 1; wheel -1 sets WheelScreen (XScroll unchanged),
// other counts set WheelLines and XScroll = lines - 1; XDblClk = DoubleClickStep(time);
// EnhancedPrecision 1 with acceleration, else 0. A speed of 1 still
// gives a step outside 0..9; it is kept so that applying it gives back the desktop's value.
void TakePointerValues(SettingsRecord& record, const WindowsPointerValues& values);

} // namespace bexlan
