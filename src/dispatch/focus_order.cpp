/*
 * Describes the main window's controls for assistive technology and turns navigation keys into
 * commands for the window. kControls lists every control in reading order with its role and naming
 * rule; MainControls builds one AccessibleControl per row from the current MainFace, and
 * MainFocusStops walks the same table to give the Tab order. In that order a radio group, other
 * than the profile slots and page tabs, is a single stop at its chosen member. MainKeyCommandOf
 * maps a NavKey on the focused region to a MainKeyCommand, and MoveMacroSelection moves the list
 * selection while keeping it in view.
 */
#include "dispatch/focus_order.h"

#include "core/button_functions.h"
#include "core/key_table.h"
#include "dispatch/macro_buttons.h"
#include "dispatch/slider_rules.h"
#include "text/app_texts.h"
#include "text/display_texts.h"

#include <algorithm>
#include <array>

namespace bexlan {

namespace {

// How a control's name is found.
enum class Naming : uint8_t {
    Label,     // its own label
    ButtonRow, // "Button N: function"
    Text,      // an own text, with the number `arg` where it has one
    Caption,   // the label of region `arg`
};

// One control of the table; `arg` means a number or a region according to `naming`, and `text` is
// read only for Naming::Text, which every such row sets.
struct ControlRow {
    int id;
    ControlRole role;
    Naming naming;
    int arg = 0;
    std::optional<AppTextId> text = std::nullopt;
};

// Every control of the main window in reading order.
constexpr ControlRow kControls[] = {
    {kLanguageChoice, ControlRole::ComboBox, Naming::Text, 0, AppTextId::LanguageChoiceName},
    {MinimiseBox, ControlRole::PushButton, Naming::Text, 0, AppTextId::MinimiseName},
    {CloseBox, ControlRole::PushButton, Naming::Text, 0, AppTextId::CloseName},
    {BasicPage, ControlRole::PageTab, Naming::Label},
    {AdvancedPage, ControlRole::PageTab, Naming::Label},
    // Basic page.
    {Button1, ControlRole::ComboBox, Naming::ButtonRow},
    {Button2, ControlRole::ComboBox, Naming::ButtonRow},
    {Button3, ControlRole::ComboBox, Naming::ButtonRow},
    {Button4, ControlRole::ComboBox, Naming::ButtonRow},
    {Button5, ControlRole::ComboBox, Naming::ButtonRow},
    {Button6, ControlRole::ComboBox, Naming::ButtonRow},
    {Button7, ControlRole::ComboBox, Naming::ButtonRow},
    {Button8, ControlRole::ComboBox, Naming::ButtonRow},
    {Button9, ControlRole::ComboBox, Naming::ButtonRow},
    {Button10, ControlRole::ComboBox, Naming::ButtonRow},
    {SingleColor, ControlRole::RadioButton, Naming::Label},
    {Colorful, ControlRole::RadioButton, Naming::Label},
    {Breathing, ControlRole::CheckBox, Naming::Label},
    {HShine, ControlRole::SpinButton, Naming::Text, 0, AppTextId::BreathingLevelName},
    {LightOff1, ControlRole::RadioButton, Naming::Label},
    {AlwaysOn1, ControlRole::RadioButton, Naming::Label},
    {RLED, ControlRole::SpinButton, Naming::Text, 1, AppTextId::LightLevelName},
    {LightOff2, ControlRole::RadioButton, Naming::Label},
    {AlwaysOn2, ControlRole::RadioButton, Naming::Label},
    {YLED, ControlRole::SpinButton, Naming::Text, 2, AppTextId::LightLevelName},
    {LightOff3, ControlRole::RadioButton, Naming::Label},
    {AlwaysOn3, ControlRole::RadioButton, Naming::Label},
    {GLED, ControlRole::SpinButton, Naming::Text, 3, AppTextId::LightLevelName},
    {Rate125Hz, ControlRole::RadioButton, Naming::Label},
    {Rate250Hz, ControlRole::RadioButton, Naming::Label},
    {Rate500Hz, ControlRole::RadioButton, Naming::Label},
    {Rate1000Hz, ControlRole::RadioButton, Naming::Label},
    {DpiSlider, ControlRole::Slider, Naming::Text, 0, AppTextId::DpiName},
    {XDpi, ControlRole::SpinButton, Naming::Text, 0, AppTextId::DpiName},
    // Advanced page.
    {XSpeedSlider, ControlRole::Slider, Naming::Caption, SpeedCaption},
    {XSpeed, ControlRole::SpinButton, Naming::Caption, SpeedCaption},
    {EnhancedPrecision, ControlRole::CheckBox, Naming::Label},
    {WheelLines, ControlRole::RadioButton, Naming::Text, 0, AppTextId::WheelLinesName},
    {XScrollSlider, ControlRole::Slider, Naming::Caption, ScrollCaption},
    {XScroll, ControlRole::SpinButton, Naming::Caption, ScrollCaption},
    {WheelScreen, ControlRole::RadioButton, Naming::Label},
    {XDblClkSlider, ControlRole::Slider, Naming::Caption, DoubleClickCaption},
    {XDblClk, ControlRole::SpinButton, Naming::Caption, DoubleClickCaption},
    {MacroNameButton, ControlRole::PushButton, Naming::Label},
    {NameEditPlace, ControlRole::TextField, Naming::Text, 0, AppTextId::MacroNameFieldName},
    {OpenMacroButton, ControlRole::PushButton, Naming::Label},
    {SaveMacroButton, ControlRole::PushButton, Naming::Label},
    {SaveMacroAsButton, ControlRole::PushButton, Naming::Label},
    {DeleteMacroButton, ControlRole::PushButton, Naming::Label},
    {EditMacroButton, ControlRole::PushButton, Naming::Label},
    {MacroList, ControlRole::List, Naming::Caption, MacroListCaption},
    // Every page.
    {Settings1, ControlRole::PushButton, Naming::Label},
    {Settings2, ControlRole::PushButton, Naming::Label},
    {Settings3, ControlRole::PushButton, Naming::Label},
    {Settings4, ControlRole::PushButton, Naming::Label},
    {Settings5, ControlRole::PushButton, Naming::Label},
    {LoadProfileButton, ControlRole::PushButton, Naming::Label},
    {SaveProfileButton, ControlRole::PushButton, Naming::Label},
    {FactoryButton, ControlRole::PushButton, Naming::Label},
    {OkButton, ControlRole::PushButton, Naming::Label},
    {ApplyButton, ControlRole::PushButton, Naming::Label},
    {CancelButton, ControlRole::PushButton, Naming::Label},
};

// kLanguageChoice has no region, so it is treated as shown on every page; every other id goes
// through RegionPage.
Page pageOf(int id)
{
    return id == kLanguageChoice ? Page::All : RegionPage(id);
}

bool shownOn(int id, Page page)
{
    const Page own = pageOf(id);
    return own == Page::All || own == page;
}

std::string labelOf(int region, Language language)
{
    return WithoutPlacingSpaces(DisplayText(TextTable::RegionLabelTable, region, language));
}

// A button row is numbered row.id + 1, its region number counted from one, and its function text
// is looked up for that same region.
std::string nameOf(const ControlRow& row, const MainFace& face)
{
    const Language language = face.language;
    switch (row.naming) {
    case Naming::Label:
        return labelOf(row.id, language);
    case Naming::ButtonRow:
        return FormatAppText(AppTextId::ButtonRowName, language, std::to_string(row.id + 1)) +
               ": " +
               WithoutPlacingSpaces(
                   ButtonFunctionText(face.settings, face.library, row.id, language));
    case Naming::Text:
        // An `arg` of 0 means the text has no number: it is used as it stands; otherwise the
        // number is formatted in, such as the light level 2.
        return row.arg == 0 ? std::string(AppText(*row.text, language))
                            : FormatAppText(*row.text, language, std::to_string(row.arg));
    case Naming::Caption:
        return labelOf(row.arg, language);
    }
    // Reached only for a value outside Naming, giving an empty name.
    return {};
}

// The first stepper whose value region matches; nullptr for a region that no stepper edits.
const Stepper* stepperOfValue(int valueRegion)
{
    const auto found = std::find_if(Steppers.begin(), Steppers.end(), [&](const Stepper& stepper) {
        return stepper.value == valueRegion;
    });
    return found == Steppers.end() ? nullptr : &*found;
}

// The value region a slider or stepper control shows.
int valueRegionOf(int id)
{
    // A slider track maps to the value region it drives; any other id is taken as its own value
    // region.
    if (const std::optional<Slider> slider = SliderOfTrack(id)) {
        return slider->value;
    }
    return id;
}

// Only XDpi, HShine and the three one-based values differ from the stored number; for the latter a
// stored 4 is shown as 5, widened first so the largest int32 value cannot overflow.
std::string shownValue(int valueRegion, int32_t value)
{
    switch (valueRegion) {
    case XDpi:
        return std::to_string(DpiDisplayValue(value));
    case HShine:
        return std::to_string(HShineCode(value));
    case XSpeed:
    case XScroll:
    case XDblClk:
        return std::to_string(static_cast<int64_t>(value) + 1);
    default:
        return std::to_string(value);
    }
}

// Button1 and the language choice are combo boxes outside Button2-Button10, so they get no
// actions.
std::vector<ControlAction> actionsOf(const ControlRow& row)
{
    switch (row.role) {
    case ControlRole::PageTab:
    case ControlRole::RadioButton:
        return {ControlAction::Press};
    case ControlRole::PushButton:
        if (row.id == SaveProfileButton) {
            return {ControlAction::Press, ControlAction::ShowMenu};
        }
        return {ControlAction::Press};
    case ControlRole::CheckBox:
        return {ControlAction::Toggle};
    case ControlRole::Slider:
    case ControlRole::SpinButton:
        return {ControlAction::Increase, ControlAction::Decrease};
    case ControlRole::ComboBox:
        if (row.id >= Button2 && row.id <= Button10) {
            return {ControlAction::Press, ControlAction::ShowMenu};
        }
        return {};
    default:
        return {};
    }
}

// Ids past the region table, such as kLanguageChoice, report unchecked instead of indexing the
// values.
bool isChecked(int id, const SettingsRecord& settings)
{
    if (id < 0 || id >= kRegionCount) {
        return false;
    }
    return settings.RegionValues[static_cast<size_t>(id)] != 0;
}

// The profile slot buttons are push buttons yet checkable, since one of them is marked as the slot
// in use.
bool checkable(const ControlRow& row)
{
    return row.role == ControlRole::RadioButton || row.role == ControlRole::CheckBox ||
           row.role == ControlRole::PageTab || ProfileSlotOfRegion(row.id).has_value();
}

// One item per macro plus a last placeholder row for a new macro: with 3 macros, slots 0-2 carry
// names and slot 3 the placeholder. The selected flag follows SelectedSlot, which may be that last
// row.
std::vector<ControlItem> macroItems(const MacroLibrary& library, const MacroListView& view,
                                    Language language)
{
    std::vector<ControlItem> items;
    const int count = MacroCountOf(library);
    const int selected = SelectedSlot(library, view);
    for (int slot = 0; slot <= count; ++slot) {
        items.push_back({slot == count ? std::string(NewMacroPlaceholder(language))
                                       : NameEntryText(library, slot),
                         slot == selected});
    }
    return items;
}

// The first member with a nonzero value; when none is set, the first member, so every group still
// has a stop.
int radioStop(const SettingsRecord& settings, RadioGroup group)
{
    const std::span<const Region> members = RadioGroupMembers(group);
    for (Region member : members) {
        if (settings[member] != 0) {
            return member;
        }
    }
    return members.front();
}

// A radio group other than the profile slots and the page tabs, which act on their own.
bool movesAsGroup(int region)
{
    // Ids past the region table, such as kLanguageChoice, are kept from RadioGroupOf.
    const RadioGroup group =
        region >= 0 && region < kRegionCount ? RadioGroupOf(region) : RadioGroup::None;
    return group != RadioGroup::None && group != RadioGroup::Profile && group != RadioGroup::Page;
}

// More rows than any list holds: Home and End go to its ends.
constexpr int kWholeList = static_cast<int>(kMaxMacroCount) + 1;

// A quarter of the range rounded up, never below 1: a maximum of 20 gives 5, a maximum of 0 gives
// 1.
int pageStep(const Stepper& stepper)
{
    return std::max(1, (stepper.maximum + 3) / 4);
}

} // namespace

// Stepping back adds the count before the remainder so the index never goes negative: for stops
// {4, 7, 9}, Previous from 4 reaches index 2, stop 9.
int MoveFocus(std::span<const int> stops, int current, FocusMove move)
{
    if (stops.empty()) {
        return current;
    }
    const auto at = std::find(stops.begin(), stops.end(), current);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    if (at == stops.end()) {
        return move == FocusMove::Next ? stops.front() : stops.back();
    }
    const std::ptrdiff_t index = at - stops.begin();
    const std::ptrdiff_t next = move == FocusMove::Next ? index + 1 : index - 1 + count;
    return stops[static_cast<size_t>(next % count)];
}

// Every table row yields one control, also those of the page not shown, which are marked
// invisible. A control is focusable when shown and either a focus stop or any member of a group
// that moves as one, so unchosen radio members can take focus by arrow keys though Tab skips them.
std::vector<AccessibleControl> MainControls(const MainFace& face)
{
    std::vector<AccessibleControl> controls;
    const std::vector<int> stops = MainFocusStops(face.settings, face.page);
    for (const ControlRow& row : kControls) {
        AccessibleControl control;
        control.id = row.id;
        control.role = row.role;
        control.name = nameOf(row, face);
        control.actions = actionsOf(row);
        // Ids past the region table have no rectangle and get an empty one.
        control.rect = row.id < kRegionCount ? RegionRect(row.id) : Rect{0, 0, 0, 0};
        const bool shown = shownOn(row.id, face.page);
        control.states.invisible = !shown;
        // Button1 is always reported unavailable; MainFocusStops and MainKeyCommandOf likewise
        // never act on it.
        control.states.unavailable = row.id == Button1;
        control.states.focusable =
            shown &&
            (std::find(stops.begin(), stops.end(), row.id) != stops.end() || movesAsGroup(row.id));
        control.states.focused = row.id == face.focus;
        control.states.checkable = checkable(row);
        control.states.checked = control.states.checkable && isChecked(row.id, face.settings);
        if (row.role == ControlRole::Slider || row.role == ControlRole::SpinButton) {
            const int valueRegion = valueRegionOf(row.id);
            const int32_t value = face.settings.RegionValues[static_cast<size_t>(valueRegion)];
            const Stepper* stepper = stepperOfValue(valueRegion);
            // The minimum is always 0 and the maximum comes from the value's stepper, 0 when it
            // has none.
            control.value = ControlValue{value, 0, stepper != nullptr ? stepper->maximum : 0,
                                         shownValue(valueRegion, value)};
        }
        if (row.id == MacroList) {
            control.name = labelOf(MacroListCaption, face.language);
            // Each macro row, plus the new-macro row, becomes an item of the list control.
            control.items = macroItems(face.library, face.list, face.language);
        }
        controls.push_back(std::move(control));
    }
    return controls;
}

// Rows on the other page and Button1 are skipped. A group is added once, at the place of its first
// member's row, as whichever member is chosen; a group whose first member has no row gets no stop.
std::vector<int> MainFocusStops(const SettingsRecord& settings, Page page)
{
    std::vector<int> stops;
    for (const ControlRow& row : kControls) {
        if (!shownOn(row.id, page) || row.id == Button1) {
            continue;
        }
        if (movesAsGroup(row.id)) {
            const RadioGroup group = RadioGroupOf(row.id);
            if (RadioGroupMembers(group).front() == row.id) {
                stops.push_back(radioStop(settings, group));
            }
            continue;
        }
        stops.push_back(row.id);
    }
    return stops;
}

// Turns a clicked region into the stop focus should move to: an arrow gives its value region,
// DpiScale gives DpiSlider, a group member gives the chosen member. kNoRegion when the result is
// no stop on this page, as for Button1 or a region of the other page.
int MainFocusStopOf(const SettingsRecord& settings, Page page, int region)
{
    int control = region;
    if (const std::optional<StepperArrow> arrow = FindStepperArrow(region)) {
        control = arrow->stepper->value;
    }
    if (region == DpiScale) {
        control = DpiSlider;
    }
    if (movesAsGroup(control)) {
        control = radioStop(settings, RadioGroupOf(control));
    }
    const std::vector<int> stops = MainFocusStops(settings, page);
    return std::find(stops.begin(), stops.end(), control) != stops.end() ? control : kNoRegion;
}

// An arrow gives its own stepper; otherwise DpiScale counts as DpiSlider and a slider track or
// value region gives the stepper of its value; nullptr for anything else.
const Stepper* StepperUnder(int region)
{
    if (const std::optional<StepperArrow> arrow = FindStepperArrow(region)) {
        return arrow->stepper;
    }
    if (region == DpiScale) {
        region = DpiSlider;
    }
    return stepperOfValue(valueRegionOf(region));
}

// Tab, BackTab and the page keys work whatever holds focus, even none. Both page keys swap Basic
// and Advanced, and any page other than Basic goes to Basic.
MainKeyCommand MainKeyCommandOf(const SettingsRecord& settings, Page page, int focus, NavKey key)
{
    switch (key) {
    case NavKey::Tab:
    case NavKey::BackTab: {
        const std::vector<int> stops = MainFocusStops(settings, page);
        return {MainKeyKind::Focus,
                MoveFocus(stops, focus, key == NavKey::Tab ? FocusMove::Next : FocusMove::Previous),
                0};
    }
    case NavKey::NextPage:
    case NavKey::PreviousPage:
        return {MainKeyKind::SwitchPage, page == Page::Basic ? AdvancedPage : BasicPage, 0};
    default:
        break;
    }
    // Every other key needs focus on a region shown on this page; an empty command otherwise.
    if (focus < 0 || focus >= kRegionCount || !shownOn(focus, page)) {
        return {};
    }
    const bool press = key == NavKey::Space || key == NavKey::Enter;
    // Only the value region itself or a slider track steps; an arrow region that has focus falls
    // through to the press handling below.
    if (const Stepper* stepper = StepperUnder(focus);
        stepper != nullptr && (valueRegionOf(focus) == focus || SliderOfTrack(focus))) {
        // End and Home step one more than the maximum so the clamped value reaches its end from
        // anywhere: a maximum of 20 gives 21 steps.
        const int whole = stepper->maximum + 1;
        switch (key) {
        case NavKey::Up:
        case NavKey::Right:
            return {MainKeyKind::Step, stepper->upRegion, 1};
        case NavKey::Down:
        case NavKey::Left:
            return {MainKeyKind::Step, stepper->downRegion, 1};
        case NavKey::PageUp:
            return {MainKeyKind::Step, stepper->upRegion, pageStep(*stepper)};
        case NavKey::PageDown:
            return {MainKeyKind::Step, stepper->downRegion, pageStep(*stepper)};
        case NavKey::End:
            return {MainKeyKind::Step, stepper->upRegion, whole};
        case NavKey::Home:
            return {MainKeyKind::Step, stepper->downRegion, whole};
        default:
            return {};
        }
    }
    if (movesAsGroup(focus)) {
        // The focus is a member here, since movesAsGroup matched, so `at` is found; Up and Left go
        // to the previous member and Down and Right to the next, wrapping round.
        const std::span<const Region> members = RadioGroupMembers(RadioGroupOf(focus));
        const auto at = std::find(members.begin(), members.end(), focus);
        const auto index = at - members.begin();
        const auto count = static_cast<std::ptrdiff_t>(members.size());
        switch (key) {
        case NavKey::Up:
        case NavKey::Left:
            return {MainKeyKind::SelectInGroup,
                    members[static_cast<size_t>((index + count - 1) % count)], 0};
        case NavKey::Down:
        case NavKey::Right:
            return {MainKeyKind::SelectInGroup, members[static_cast<size_t>((index + 1) % count)],
                    0};
        default:
            return press ? MainKeyCommand{MainKeyKind::Activate, focus, 0} : MainKeyCommand{};
        }
    }
    // The list moves its selection by rows; Enter opens the macro editor for it, and Space does
    // nothing.
    if (focus == MacroList) {
        switch (key) {
        case NavKey::Up:
            return {MainKeyKind::MoveInList, MacroList, -1};
        case NavKey::Down:
            return {MainKeyKind::MoveInList, MacroList, 1};
        case NavKey::PageUp:
            return {MainKeyKind::MoveInList, MacroList, -kMacroListRows};
        case NavKey::PageDown:
            return {MainKeyKind::MoveInList, MacroList, kMacroListRows};
        case NavKey::Home:
            return {MainKeyKind::MoveInList, MacroList, -kWholeList};
        case NavKey::End:
            return {MainKeyKind::MoveInList, MacroList, kWholeList};
        case NavKey::Enter:
            return {MainKeyKind::EditMacro, EditMacroButton, 0};
        default:
            return {};
        }
    }
    // The name field gets no command for any of these keys.
    if (focus == NameEditPlace) {
        return {};
    }
    const RegionAction action = ActionOfRegion(focus);
    // The Menu key acts only on the function-menu slots and the save button; Space and Enter press
    // every other control.
    const bool opensMenu = action == RegionAction::FunctionMenu || action == RegionAction::SaveMenu;
    if (press || (key == NavKey::Menu && opensMenu)) {
        if (focus == Button1) {
            return {};
        }
        // A tab pressed by key switches to its own page rather than being activated.
        if (PageOfTab(focus)) {
            return {MainKeyKind::SwitchPage, focus, 0};
        }
        return {MainKeyKind::Activate, focus, 0};
    }
    return {};
}

// The target row is clamped to 0 through the macro count, the placeholder row; no movement gives
// nullopt.
std::optional<std::string> MoveMacroSelection(const MacroLibrary& library, MacroListView& view,
                                              int rows)
{
    const int count = MacroCountOf(library);
    const int from = SelectedSlot(library, view);
    const int to = std::clamp(from + rows, 0, count);
    if (to == from) {
        return std::nullopt;
    }
    view.SelectedMacro = to;
    view.HotMacroRow = to;
    // The top row follows the selection: with kMacroListRows of 8, a top of 0 and a target of 9,
    // the top becomes 2 so rows 2-9 show.
    if (to < view.MacroListTop) {
        view.MacroListTop = to;
    } else if (to >= view.MacroListTop + kMacroListRows) {
        view.MacroListTop = to - kMacroListRows + 1;
    }
    return NameEntryText(library, to);
}

} // namespace bexlan
