/*
 * Maps a main-window region number to what a click on it means, and carries out the settings edits
 * of radio, toggle and stepper clicks on a SettingsRecord, gathering the regions to redraw in a
 * RepaintList. ActionOfRegion is the one classifier, and ApplySettingsClick switches on its
 * result, so the order of checks there decides which edit a region gets. Profile slots, colour
 * swatches and page tabs have helpers of their own that the window calls apart from
 * ApplySettingsClick. The two menu-point functions turn region rectangles into screen points for
 * the popup menus.
 */
#include "dispatch/dispatch_rules.h"

#include "dispatch/menu_model.h"

#include <algorithm>

namespace bexlan {

namespace {

constexpr int kMenuLeftOverhang = 3;

// Every number from C1 to C8 counts as a swatch, so the swatches must keep consecutive region
// numbers.
bool isSwatch(int region)
{
    return region >= C1 && region <= C8;
}

} // namespace

// The checks run in order and the first match wins: the function-menu range, swatches, stepper
// arrows, radio groups, toggle settings, then the named buttons. A radio member is therefore never
// reported as Toggle, whatever its setting entry says. Button1 lies outside the Button2-Button10
// range, so it has no function-menu action.
RegionAction ActionOfRegion(int region)
{
    if (region >= Button2 && region <= Button10) {
        return RegionAction::FunctionMenu;
    }
    if (isSwatch(region)) {
        return RegionAction::SelectSwatch;
    }
    if (FindStepperArrow(region)) {
        return RegionAction::Stepper;
    }
    // RadioGroup::None falls through to the setting lookup; only the profile and page groups get
    // their own actions, every other group is Radio.
    switch (RadioGroupOf(region)) {
    case RadioGroup::None:
        break;
    case RadioGroup::Profile:
        return RegionAction::LoadProfileSlot;
    case RadioGroup::Page:
        return RegionAction::SwitchPage;
    default:
        return RegionAction::Radio;
    }
    // A setting of any kind other than Toggle falls on to the button switch below.
    if (const SettingEntry* entry = FindSetting(region);
        entry != nullptr && entry->kind == SettingKind::Toggle) {
        return RegionAction::Toggle;
    }
    switch (region) {
    case MacroNameButton:
        return RegionAction::RenameMacro;
    case OpenMacroButton:
        return RegionAction::OpenMacroFile;
    case SaveMacroButton:
        return RegionAction::SaveMacroFile;
    case SaveMacroAsButton:
        return RegionAction::SaveMacroAs;
    case DeleteMacroButton:
        return RegionAction::DeleteMacro;
    case EditMacroButton:
        return RegionAction::EditMacro;
    case MacroList:
        return RegionAction::SelectMacro;
    case LoadProfileButton:
        return RegionAction::LoadProfileFile;
    case SaveProfileButton:
        return RegionAction::SaveMenu;
    case FactoryButton:
        return RegionAction::FactoryProfile;
    case MinimiseBox:
        return RegionAction::Minimise;
    case CloseBox:
        return RegionAction::Close;
    case OkButton:
        return RegionAction::Ok;
    case ApplyButton:
        return RegionAction::Apply;
    case CancelButton:
        return RegionAction::Cancel;
    default:
        return RegionAction::None;
    }
}

// The linear search keeps each region once and the first insertion decides its place in the order.
void RepaintList::add(int region)
{
    if (!contains(region)) {
        m_regions.push_back(region);
    }
}

void RepaintList::addAll(std::span<const Region> regions)
{
    for (Region region : regions) {
        add(region);
    }
}

// Calling regions() on *this, an lvalue, picks the overload that is not deleted.
bool RepaintList::contains(int region) const
{
    const auto used = regions();
    return std::find(used.begin(), used.end(), region) != used.end();
}

namespace {

// The mouse only gets a light's level, 0 being off: "Light off" sets the level to 0, and
// "Always on" at level 0 sets it to 1.
void followLightChoice(SettingsRecord& record, const Light& light, int chosen,
                       ClickOutcome& outcome)
{
    // A reference into the record, so assigning it below edits the setting in place.
    int32_t& level = record[light.level];
    // For example: choosing the off radio gives 0; choosing the other radio at level 0 gives 1; at
    // level 5 it stays 5.
    const int32_t wanted = chosen == light.off ? 0 : level == 0 ? 1 : level;
    // Leaving early keeps the result SelectRadio gave, so a click that moves nothing stays
    // Unchanged.
    if (level == wanted) {
        return;
    }
    level = wanted;
    // Changed even when SelectRadio found the radio already chosen, since the level itself moved.
    outcome.result = EditResult::Changed;
    outcome.repaint.add(light.level);
}

} // namespace

ClickOutcome ApplySettingsClick(SettingsRecord& record, int region)
{
    ClickOutcome outcome;
    // Every action not handled here leaves the result NotApplicable and the repaint list empty.
    switch (ActionOfRegion(region)) {
    case RegionAction::Radio:
        outcome.result = SelectRadio(record, region);
        // The whole group is redrawn whether or not the selection moved.
        outcome.repaint.addAll(RadioGroupMembers(RadioGroupOf(region)));
        if (const Light* light = FindLight(region)) {
            followLightChoice(record, *light, region, outcome);
        }
        break;
    case RegionAction::Toggle:
        outcome.result = Toggle(record, region);
        break;
    case RegionAction::Stepper: {
        // FindStepperArrow is known to find this region, because ActionOfRegion returned Stepper
        // only after it did.
        const StepperArrow arrow = *FindStepperArrow(region);
        outcome.result = Step(record, arrow.stepper->value, arrow.direction);
        if (outcome.result == EditResult::Changed) {
            outcome.repaint.add(arrow.stepper->value);
            if (arrow.stepper->alsoRepaint != kNoRegion) {
                outcome.repaint.add(arrow.stepper->alsoRepaint);
            }
            // A level stepped up from 0 turns its light on, one stepped down to 0 off.
            if (const Light* light = FindLight(arrow.stepper->value);
                light != nullptr && ChooseLightByLevel(record, *light) == EditResult::Changed) {
                outcome.repaint.add(light->off);
                outcome.repaint.add(light->on);
            }
        }
        break;
    }
    default:
        break;
    }
    return outcome;
}

// The slot is the distance from QuickSetupCaption, the same offset MarkProfileSlot adds back, so
// the two agree on which entry stands for which slot.
std::optional<int> ProfileSlotOfRegion(int region)
{
    if (region >= Settings1 && region <= Settings5) {
        return region - QuickSetupCaption;
    }
    return std::nullopt;
}

ClickOutcome MarkProfileSlot(SettingsRecord& record, int slot)
{
    ClickOutcome outcome;
    // Checked before indexing, since QuickSetupCaption + slot must stay within the group's
    // entries.
    if (slot < 0 || slot > 5) {
        return outcome;
    }
    // A copy of every value, so the result reports whether clearing and setting altered anything
    // at all.
    const auto before = record.RegionValues;
    const std::span<const Region> slots = RadioGroupMembers(RadioGroup::Profile);
    for (Region member : slots) {
        record[member] = 0;
    }
    // Slot 0 lights the "Quick Setup" caption: it stays lit once a file of the user's choice
    // has been saved, as it always has.
    record.RegionValues[static_cast<std::size_t>(QuickSetupCaption + slot)] = 1;
    outcome.result = record.RegionValues == before ? EditResult::Unchanged : EditResult::Changed;
    outcome.repaint.addAll(slots);
    return outcome;
}

// The tab's offset from BasicPage is taken as the Page value: BasicPage gives 0, the next tab 1.
std::optional<Page> PageOfTab(int region)
{
    if (region >= BasicPage && region <= ColorPage) {
        return static_cast<Page>(region - BasicPage);
    }
    return std::nullopt;
}

ClickOutcome SelectSwatch(SettingsRecord& record, int& selectedSwatch, int region)
{
    ClickOutcome outcome;
    if (!isSwatch(region)) {
        return outcome;
    }
    // Zero stands for no swatch selected yet; the old swatch is redrawn even when it is the one
    // clicked again.
    if (selectedSwatch != 0) {
        outcome.repaint.add(selectedSwatch);
    }
    const int32_t before = record[C0];
    selectedSwatch = region;
    // The preview takes the swatch's stored colour; the newly clicked swatch itself is not added,
    // as the clicked region is redrawn anyway.
    record[C0] = record.RegionValues[static_cast<std::size_t>(region)];
    outcome.result = record[C0] == before ? EditResult::Unchanged : EditResult::Changed;
    outcome.repaint.add(C0);
    return outcome;
}

// With a window origin of (100, 50) and a slot whose left is 20 and bottom 40, the menu opens at
// (117, 90).
Point FunctionMenuPoint(int slotRegion, Point windowOrigin)
{
    const Rect slot = RegionRect(slotRegion);
    return {windowOrigin.x + slot.left - kMenuLeftOverhang, windowOrigin.y + slot.bottom};
}

// With rows of height h the menu's top lands (kProfileSlotCount + 1) * h above the button's top,
// so its last row ends where the button begins.
Point SaveMenuPoint(Point windowOrigin)
{
    // The menu's rows, one per profile slot 0-5, stand right above its button.
    const int menuHeight = (kProfileSlotCount + 1) * MenuItemSizeOf(MenuKind::SaveMenu).height;
    const Rect button = RegionRect(SaveProfileButton);
    return {windowOrigin.x + button.left, windowOrigin.y + button.top - menuHeight};
}

} // namespace bexlan
