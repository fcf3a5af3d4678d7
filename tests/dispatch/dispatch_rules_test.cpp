/*
 * Checks the dispatch rules that map a settings-window region to what a click on it does, and the
 * helpers that apply those clicks to a SettingsRecord. These cover radio groups, toggles, bounded
 * steppers, each light's level kept in step with its on/off pair, profile slots, page tabs, colour
 * swatches and menu positions. Each test starts from defaults(), calls one helper, and checks the
 * record's values, the EditResult and the regions the outcome asks to repaint, read in order
 * through repainted().
 */
#include "dispatch/dispatch_rules.h"

#include "support/default_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace bexlan {
namespace {

// Copies the outcome's repaint regions into a vector so their order can be compared.
std::vector<int> repainted(const ClickOutcome& outcome)
{
    const auto regions = outcome.repaint.regions();
    return {regions.begin(), regions.end()};
}

TEST(DispatchActions, EachRegionHasItsAction)
{
    using A = RegionAction;
    // ActionOfRegion answers None for regions without an action of their own and for numbers
    // outside the region range, -1 and 1000 included.
    const std::pair<int, RegionAction> cases[] = {
        {Button2, A::FunctionMenu},
        {Button10, A::FunctionMenu},
        {SingleColor, A::Radio},
        {Colorful, A::Radio},
        {Breathing, A::Toggle},
        {HShineUp, A::Stepper},
        {HShineDown, A::Stepper},
        {Rate125Hz, A::Radio},
        {Rate1000Hz, A::Radio},
        {AlwaysOn1, A::Radio},
        {RLEDDown, A::Stepper},
        {AlwaysOn3, A::Radio},
        {GLEDDown, A::Stepper},
        {XDpiUp, A::Stepper},
        {XDpiDown, A::Stepper},
        {MacroNameButton, A::RenameMacro},
        {OpenMacroButton, A::OpenMacroFile},
        {SaveMacroButton, A::SaveMacroFile},
        {SaveMacroAsButton, A::SaveMacroAs},
        {DeleteMacroButton, A::DeleteMacro},
        {EditMacroButton, A::EditMacro},
        {EnhancedPrecision, A::Toggle},
        {WheelLines, A::Radio},
        {WheelScreen, A::Radio},
        {XSpeedUp, A::Stepper},
        {XDblClkDown, A::Stepper},
        {MacroList, A::SelectMacro},
        {BrightHigh, A::Radio},
        {BreathOff, A::Radio},
        {C1, A::SelectSwatch},
        {C8, A::SelectSwatch},
        {Settings1, A::LoadProfileSlot},
        {Settings5, A::LoadProfileSlot},
        {LoadProfileButton, A::LoadProfileFile},
        {SaveProfileButton, A::SaveMenu},
        {FactoryButton, A::FactoryProfile},
        {MinimiseBox, A::Minimise},
        {CloseBox, A::Close},
        {BasicPage, A::SwitchPage},
        {ColorPage, A::SwitchPage},
        {OkButton, A::Ok},
        {ApplyButton, A::Apply},
        {CancelButton, A::Cancel},
        // No action of their own: the first button, headers, values, sliders (which the
        // window handles itself), the status area, the preview, the caption, no region.
        {Button1, A::None},
        {LightingCaption, A::None},
        {DpiScale, A::None},
        {SpareToggle, A::None},
        {HShine, A::None},
        {DpiSlider, A::None},
        {XDpi, A::None},
        {XSpeedSlider, A::None},
        {NameEditPlace, A::None},
        {MacroStatus, A::None},
        {C0, A::None},
        {QuickSetupCaption, A::None},
        {kNoRegion, A::None},
        {-1, A::None},
        {1000, A::None},
    };
    for (const auto& [region, action] : cases) {
        EXPECT_EQ(ActionOfRegion(region), action) << "region " << region;
    }
}

// No region is dropped, however many a change touches, and none is drawn twice.
TEST(DispatchRepaints, ListKeepsEveryRegionOnceInOrder)
{
    // Every region is added twice and two are added again afterwards; the list keeps one of each,
    // in the order first added, and never holds kNoRegion.
    RepaintList list;
    std::vector<int> expected;
    for (int region = 0; region < kRegionCount; ++region) {
        list.add(region);
        list.add(region);
        expected.push_back(region);
    }
    list.addAll(std::vector<Region>{Settings1, Settings5});
    const auto regions = list.regions();
    EXPECT_EQ(std::vector<int>(regions.begin(), regions.end()), expected);
    EXPECT_TRUE(list.contains(CancelButton));
    EXPECT_FALSE(list.contains(kNoRegion));
    EXPECT_TRUE(RepaintList().empty());
}

TEST(DispatchSettings, RadioLeavesOneMemberAndRepaintsTheGroup)
{
    // After choosing 250 Hz, choosing 1000 Hz leaves exactly one rate at 1 and repaints all four
    // members in region order.
    SettingsRecord record = defaults();
    ApplySettingsClick(record, Rate250Hz);
    const ClickOutcome outcome = ApplySettingsClick(record, Rate1000Hz);
    EXPECT_EQ(outcome.result, EditResult::Changed);
    EXPECT_EQ(record[Rate125Hz] + record[Rate250Hz] + record[Rate500Hz] + record[Rate1000Hz], 1);
    EXPECT_EQ(record[Rate1000Hz], 1);
    EXPECT_EQ(repainted(outcome), (std::vector<int>{Rate125Hz, Rate250Hz, Rate500Hz, Rate1000Hz}));

    // Clicking the member already chosen still redraws the group.
    const ClickOutcome again = ApplySettingsClick(record, Rate1000Hz);
    EXPECT_EQ(again.result, EditResult::Unchanged);
    EXPECT_EQ(repainted(again), (std::vector<int>{Rate125Hz, Rate250Hz, Rate500Hz, Rate1000Hz}));
}

TEST(DispatchSettings, ToggleFlipsAndRepaintsNothingElse)
{
    // A toggle treats any nonzero value as on: 5 becomes 0, then 0 becomes 1, with no region
    // repainted.
    SettingsRecord record = defaults();
    record[EnhancedPrecision] = 5;
    EXPECT_EQ(ApplySettingsClick(record, EnhancedPrecision).result, EditResult::Changed);
    EXPECT_EQ(record[EnhancedPrecision], 0);
    const ClickOutcome outcome = ApplySettingsClick(record, EnhancedPrecision);
    EXPECT_EQ(record[EnhancedPrecision], 1);
    EXPECT_TRUE(outcome.repaint.empty());
}

TEST(DispatchSettings, ArrowsStepTheirValueAndRepaintItsDisplays)
{
    struct Case {
        int up;
        int down;
        Region value;
        int32_t top;
        std::vector<int> repaint;
    };
    // Each stepper covers 0..top. Up from top - 1 reaches top and repaints the value, plus its
    // slider where it has one; up at top and down at 0 change nothing and repaint nothing.
    const Case cases[] = {
        {HShineUp, HShineDown, HShine, 7, {HShine}},
        {RLEDUp, RLEDDown, RLED, 16, {RLED}},
        {YLEDUp, YLEDDown, YLED, 16, {YLED}},
        {GLEDUp, GLEDDown, GLED, 16, {GLED}},
        {XDpiUp, XDpiDown, XDpi, 5, {XDpi, DpiSlider}},
        {XSpeedUp, XSpeedDown, XSpeed, 9, {XSpeed, XSpeedSlider}},
        {XScrollUp, XScrollDown, XScroll, 9, {XScroll, XScrollSlider}},
        {XDblClkUp, XDblClkDown, XDblClk, 9, {XDblClk, XDblClkSlider}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up);
        SettingsRecord record = defaults();
        record[c.value] = c.top - 1;
        ClickOutcome outcome = ApplySettingsClick(record, c.up);
        EXPECT_EQ(record[c.value], c.top);
        EXPECT_EQ(repainted(outcome), c.repaint);

        // At the top of the range, up changes nothing and redraws only the arrow itself.
        outcome = ApplySettingsClick(record, c.up);
        EXPECT_EQ(outcome.result, EditResult::Unchanged);
        EXPECT_EQ(record[c.value], c.top);
        EXPECT_TRUE(outcome.repaint.empty());

        record[c.value] = 0;
        outcome = ApplySettingsClick(record, c.down);
        EXPECT_EQ(outcome.result, EditResult::Unchanged);
        EXPECT_EQ(record[c.value], 0);
        EXPECT_TRUE(outcome.repaint.empty());
    }
}

TEST(DispatchSettings, LightChoiceAndLevelMoveTogether)
{
    // The mouse only gets the level, 0 being off.
    const struct {
        const char* what;
        const Light& light;
        int32_t level; // before; the choice before follows it
        int click;
        int32_t expectedLevel;
        bool on;
        EditResult result;
        std::vector<int> repaint;
    } cases[] = {
        {"off at level 5",
         Lights[0],
         5,
         LightOff1,
         0,
         false,
         EditResult::Changed,
         {LightOff1, AlwaysOn1, RLED}},
        {"on at level 0",
         Lights[1],
         0,
         AlwaysOn2,
         1,
         true,
         EditResult::Changed,
         {LightOff2, AlwaysOn2, YLED}},
        {"on when on",
         Lights[2],
         7,
         AlwaysOn3,
         7,
         true,
         EditResult::Unchanged,
         {LightOff3, AlwaysOn3}},
        {"off when off",
         Lights[0],
         0,
         LightOff1,
         0,
         false,
         EditResult::Unchanged,
         {LightOff1, AlwaysOn1}},
        {"up from 0",
         Lights[0],
         0,
         RLEDUp,
         1,
         true,
         EditResult::Changed,
         {RLED, LightOff1, AlwaysOn1}},
        {"down to 0",
         Lights[1],
         1,
         YLEDDown,
         0,
         false,
         EditResult::Changed,
         {YLED, LightOff2, AlwaysOn2}},
        {"down to 1", Lights[2], 2, GLEDDown, 1, true, EditResult::Changed, {GLED}},
        {"up from 1", Lights[2], 1, GLEDUp, 2, true, EditResult::Changed, {GLED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRecord record = defaults();
        // The pair is set to match the starting level before the click.
        record[c.light.level] = c.level;
        record[c.light.off] = c.level == 0 ? 1 : 0;
        record[c.light.on] = c.level == 0 ? 0 : 1;
        const ClickOutcome outcome = ApplySettingsClick(record, c.click);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(record[c.light.level], c.expectedLevel);
        EXPECT_EQ(record[c.light.on], c.on ? 1 : 0);
        EXPECT_EQ(record[c.light.off], c.on ? 0 : 1);
        EXPECT_EQ(repainted(outcome), c.repaint);
    }
}

TEST(DispatchSettings, DpiUpFiveTimesThenASixth)
{
    // From 0, five steps up reach 5, the XDpi top; the sixth is refused.
    SettingsRecord record = defaults();
    record[XDpi] = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ApplySettingsClick(record, XDpiUp).result, EditResult::Changed);
    }
    EXPECT_EQ(record[XDpi], 5);
    EXPECT_EQ(ApplySettingsClick(record, XDpiUp).result, EditResult::Unchanged);
    EXPECT_EQ(record[XDpi], 5);
}

TEST(DispatchSettings, ProfilePageAndOtherRegionsAreNotEditedHere)
{
    // A slot, a tab, a function button, the macro name, a swatch and no region are not settings
    // edits here: each is NotApplicable and leaves the record equal to DefaultSettings.
    for (int region : {int{Settings2}, int{AdvancedPage}, int{Button2}, int{MacroNameButton},
                       int{C1}, kNoRegion}) {
        SettingsRecord record = defaults();
        EXPECT_EQ(ApplySettingsClick(record, region).result, EditResult::NotApplicable) << region;
        EXPECT_EQ(record.RegionValues, DefaultSettings) << region;
    }
}

TEST(DispatchProfiles, SlotsOfTheProfileButtons)
{
    // Settings1..Settings5 are slots 1..5; any other region has no slot.
    EXPECT_EQ(ProfileSlotOfRegion(Settings1), 1);
    EXPECT_EQ(ProfileSlotOfRegion(Settings5), 5);
    EXPECT_EQ(ProfileSlotOfRegion(QuickSetupCaption), std::nullopt);
    EXPECT_EQ(ProfileSlotOfRegion(LoadProfileButton), std::nullopt);
}

TEST(DispatchProfiles, MarkingASlotLeavesOnlyIt)
{
    SettingsRecord record = defaults();
    record[Settings1] = 1;
    record[Settings5] = 1;
    // Marking slot 3 sets it, clears the other four and the caption, and repaints all five slot
    // buttons.
    const ClickOutcome outcome = MarkProfileSlot(record, 3);
    EXPECT_EQ(record[Settings3], 1);
    EXPECT_EQ(record[Settings1] + record[Settings2] + record[Settings4] + record[Settings5], 0);
    EXPECT_EQ(record[QuickSetupCaption], 0);
    EXPECT_EQ(repainted(outcome),
              (std::vector<int>{Settings1, Settings2, Settings3, Settings4, Settings5}));
}

TEST(DispatchProfiles, FileOfTheUsersChoiceClearsTheSlotsAndLightsTheCaption)
{
    SettingsRecord record = defaults();
    record[Settings2] = 1;
    // Slot 0 stands for a profile file of the user's choice: every slot is cleared and the caption
    // set. Slots outside 0..5 are refused and the record is left untouched.
    MarkProfileSlot(record, 0);
    EXPECT_EQ(record[QuickSetupCaption], 1);
    for (Region slot : {Settings1, Settings2, Settings3, Settings4, Settings5}) {
        EXPECT_EQ(record[slot], 0);
    }

    const auto before = record.RegionValues;
    for (int slot : {-1, 6}) {
        EXPECT_EQ(MarkProfileSlot(record, slot).result, EditResult::NotApplicable);
        EXPECT_EQ(record.RegionValues, before);
    }
}

TEST(DispatchPages, TabsNameTheirPages)
{
    // Only the three page tabs name a page.
    EXPECT_EQ(PageOfTab(BasicPage), Page::Basic);
    EXPECT_EQ(PageOfTab(AdvancedPage), Page::Advanced);
    EXPECT_EQ(PageOfTab(ColorPage), Page::Color);
    EXPECT_EQ(PageOfTab(CloseBox), std::nullopt);
    EXPECT_EQ(PageOfTab(OkButton), std::nullopt);
}

TEST(DispatchSwatches, SelectionCopiesTheColourIntoThePreview)
{
    SettingsRecord record = defaults();
    int selected = 0;
    // Selecting a swatch stores it in selected and copies its value into C0, the preview. Starting
    // from 0, only C0 is repainted; afterwards the old swatch is repainted first, then C0. C0
    // itself cannot be selected, and selected is left as it was.
    ClickOutcome outcome = SelectSwatch(record, selected, C4);
    EXPECT_EQ(selected, C4);
    EXPECT_EQ(record[C0], record[C4]);
    EXPECT_EQ(repainted(outcome), std::vector<int>{C0});

    outcome = SelectSwatch(record, selected, C6);
    EXPECT_EQ(record[C0], record[C6]);
    EXPECT_EQ(repainted(outcome), (std::vector<int>{C4, C0})) << "the old swatch loses its mark";

    EXPECT_EQ(SelectSwatch(record, selected, C0).result, EditResult::NotApplicable);
    EXPECT_EQ(selected, C6);
}

TEST(DispatchMenus, MenusOpenBesideTheirRegions)
{
    const Point origin{100, 50};
    const Rect slot = RegionRect(Button4);
    // The function menu opens 3 pixels left of the button's left edge, at its bottom; the save
    // menu opens 144 pixels above the save button's top. Both are offset by the window origin.
    const Point function = FunctionMenuPoint(Button4, origin);
    EXPECT_EQ(function.x, 100 + slot.left - 3);
    EXPECT_EQ(function.y, 50 + slot.bottom);

    const Rect save = RegionRect(SaveProfileButton);
    const Point saveMenu = SaveMenuPoint(origin);
    EXPECT_EQ(saveMenu.x, 100 + save.left);
    EXPECT_EQ(saveMenu.y, 50 + save.top - 144);
}

} // namespace
} // namespace bexlan
