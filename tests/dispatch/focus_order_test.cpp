// The main window's controls for the keyboard and assistive technology: focus stops in reading
// order, names in the three languages, states, values, and what each key does where.
#include "dispatch/focus_order.h"

#include "core/button_functions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bexlan {
namespace {

// Builds the window's accessible controls and key commands from a settings record, a macro library
// and a list view. Each test changes only the state it checks.
class FocusOrderTest : public testing::Test {
protected:
    // Defaults give every radio group and value a known starting point.
    FocusOrderTest() { ResetToDefaults(settings); }

    // The list is built anew on each call, so a settings change made by a test shows in the next
    // call.
    std::vector<AccessibleControl>
    controls(Page page = Page::Basic, Language language = Language::English, int focus = kNoRegion)
    {
        return MainControls(MainFace{settings, library, list, page, language, focus});
    }
    // A missing id fails the test with that id and yields an empty control, so later checks fail
    // instead of reading past the end.
    AccessibleControl control(int id, Page page = Page::Basic,
                              Language language = Language::English, int focus = kNoRegion)
    {
        const std::vector<AccessibleControl> all = controls(page, language, focus);
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const AccessibleControl& c) { return c.id == id; });
        EXPECT_NE(found, all.end()) << id;
        return found == all.end() ? AccessibleControl{} : *found;
    }
    // Maps a focused region and a key to a command. The test then compares the command; settings
    // are not passed through any call that applies it.
    MainKeyCommand key(int focus, NavKey key, Page page = Page::Basic)
    {
        return MainKeyCommandOf(settings, page, focus, key);
    }

    SettingsRecord settings;
    MacroLibrary library;
    MacroListView list;
};

TEST_F(FocusOrderTest, StopsFollowTheReadingOrderWithOneStopPerRadioGroup)
{
    // Only a radio group's chosen member is a tab stop, so these two choices put Colorful and
    // Rate1000Hz into the expected list.
    SelectRadio(settings, Colorful);
    SelectRadio(settings, Rate1000Hz);
    // Button1 has no stop here; a later test shows it unavailable and not focusable.
    const std::vector<int> basic{kLanguageChoice,
                                 MinimiseBox,
                                 CloseBox,
                                 BasicPage,
                                 AdvancedPage,
                                 Button2,
                                 Button3,
                                 Button4,
                                 Button5,
                                 Button6,
                                 Button7,
                                 Button8,
                                 Button9,
                                 Button10,
                                 Colorful,
                                 Breathing,
                                 HShine,
                                 AlwaysOn1,
                                 RLED,
                                 AlwaysOn2,
                                 YLED,
                                 AlwaysOn3,
                                 GLED,
                                 Rate1000Hz,
                                 DpiSlider,
                                 XDpi,
                                 Settings1,
                                 Settings2,
                                 Settings3,
                                 Settings4,
                                 Settings5,
                                 LoadProfileButton,
                                 SaveProfileButton,
                                 FactoryButton,
                                 OkButton,
                                 ApplyButton,
                                 CancelButton};
    EXPECT_EQ(MainFocusStops(settings, Page::Basic), basic);

    const std::vector<int> advanced = MainFocusStops(settings, Page::Advanced);
    // Compares the sixteen stops from index 5 on, which are the Advanced page's own controls; the
    // stops before and after them are not checked.
    const std::vector<int> middle(advanced.begin() + 5, advanced.begin() + 21);
    EXPECT_EQ(middle,
              (std::vector<int>{XSpeedSlider, XSpeed, EnhancedPrecision, WheelLines, XScrollSlider,
                                XScroll, XDblClkSlider, XDblClk, MacroNameButton, NameEditPlace,
                                OpenMacroButton, SaveMacroButton, SaveMacroAsButton,
                                DeleteMacroButton, EditMacroButton, MacroList}));
}

TEST_F(FocusOrderTest, NamesComeInTheWindowsLanguage)
{
    // Button4's name includes its function, so the function is set to give a known text in each
    // language.
    settings[Button4] = FunctionCode(ButtonFunction::Back);
    struct Case {
        int id;
        Language language;
        std::string name;
    };
    // A button's name is its number and its function; a light's name is its number and a level.
    const Case cases[] = {
        {Button4, Language::English, "Button 4: Back"},
        {Button4, Language::Turkish, "Düğme 4: Geri"},
        {Button4, Language::TraditionalChinese, "按鍵 4: 後退"},
        {RLED, Language::English, "Light 1 level"},
        {GLED, Language::TraditionalChinese, "燈 3 亮度"},
        {YLED, Language::Turkish, "Işık 2 seviyesi"},
        {Colorful, Language::English, "Colorful"},
        {Colorful, Language::Turkish, "Renkli"},
        {Colorful, Language::TraditionalChinese, "七彩"},
        {DpiSlider, Language::English, "DPI"},
        {MinimiseBox, Language::TraditionalChinese, "最小化"},
        {CancelButton, Language::English, "Cancel"},
        {XSpeedSlider, Language::English, "Pointer Speed"},
        {WheelLines, Language::Turkish, "Çentik başına satır"},
        {MacroList, Language::English, "Macro List"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control(c.id, Page::Basic, c.language).name, c.name)
            << c.id << " in " << LanguageCode(c.language);
    }
}

TEST_F(FocusOrderTest, StatesValuesAndActionsFollowTheSettings)
{
    // XDpi 1 and Breathing on; passing DpiSlider as the focus region makes that slider report the
    // focused state.
    settings[XDpi] = 1;
    settings[Breathing] = 1;
    const AccessibleControl dpi = control(DpiSlider, Page::Basic, Language::English, DpiSlider);
    EXPECT_EQ(dpi.role, ControlRole::Slider);
    ASSERT_TRUE(dpi.value);
    // The value is setting index 1 in the range 0 to 5, shown as the text 1600.
    EXPECT_EQ(*dpi.value, (ControlValue{1, 0, 5, "1600"}));
    EXPECT_TRUE(dpi.states.focused);
    EXPECT_TRUE(dpi.states.focusable);
    EXPECT_EQ(dpi.actions, (std::vector{ControlAction::Increase, ControlAction::Decrease}));

    const AccessibleControl breathing = control(Breathing);
    EXPECT_TRUE(breathing.states.checkable);
    EXPECT_TRUE(breathing.states.checked);
    EXPECT_EQ(breathing.actions, std::vector{ControlAction::Toggle});

    EXPECT_TRUE(control(Button1).states.unavailable);
    EXPECT_FALSE(control(Button1).states.focusable);
    // A button with a function gets a menu action besides Press.
    EXPECT_EQ(control(Button2).actions,
              (std::vector{ControlAction::Press, ControlAction::ShowMenu}));
    // A radio member stays focusable even when it is not its group's tab stop, because the arrow
    // keys move to it.
    EXPECT_TRUE(control(Colorful).states.focusable) << "the arrows reach every member";

    // The other page's controls are there, but invisible and out of the focus order.
    EXPECT_TRUE(control(MacroList).states.invisible);
    EXPECT_FALSE(control(MacroList).states.focusable);
    EXPECT_FALSE(control(Button2, Page::Advanced).states.focusable);
    // The bottom buttons stay visible on the Advanced page.
    EXPECT_FALSE(control(OkButton, Page::Advanced).states.invisible);
}

TEST_F(FocusOrderTest, TheMacroListListsEveryMacroAndTheFreeSlot)
{
    // Two macros of one event each: slot 0 is unnamed and shows its number, slot 1 shows its name,
    // and a free-slot item follows the last macro.
    library.MacroCount = 2;
    library.MacroSlots[0].eventCount = 1;
    library.MacroSlots[1].eventCount = 1;
    library.MacroNames[1] = "mine";
    list.SelectedMacro = 1;
    const AccessibleControl macros = control(MacroList, Page::Advanced);
    EXPECT_EQ(macros.items, (std::vector<ControlItem>{
                                {"Macro 1", false}, {"mine", true}, {"<new macro>", false}}));
}

TEST_F(FocusOrderTest, KeysActOnTheFocusedControl)
{
    // With SingleColor chosen, it is the stop after Button10, and the arrows from it select
    // Colorful.
    SelectRadio(settings, SingleColor);
    struct Case {
        int focus;
        NavKey key;
        MainKeyCommand expected;
    };
    // Tab from no focus goes to the first stop and BackTab to the last. Menu acts on buttons that
    // have a menu, and keys on Button1 do nothing. A Step command carries the stepper region to
    // press and how many times; the count for Home and End depends on the control.
    const Case cases[] = {
        {kNoRegion, NavKey::Tab, {MainKeyKind::Focus, kLanguageChoice, 0}},
        {kNoRegion, NavKey::BackTab, {MainKeyKind::Focus, CancelButton, 0}},
        {CancelButton, NavKey::Tab, {MainKeyKind::Focus, kLanguageChoice, 0}},
        {Button10, NavKey::Tab, {MainKeyKind::Focus, SingleColor, 0}},
        {OkButton, NavKey::NextPage, {MainKeyKind::SwitchPage, AdvancedPage, 0}},
        {AdvancedPage, NavKey::Space, {MainKeyKind::SwitchPage, AdvancedPage, 0}},
        {Button4, NavKey::Space, {MainKeyKind::Activate, Button4, 0}},
        {Button4, NavKey::Menu, {MainKeyKind::Activate, Button4, 0}},
        {Button4, NavKey::Down, {}},
        {Button1, NavKey::Enter, {}},
        {SaveProfileButton, NavKey::Menu, {MainKeyKind::Activate, SaveProfileButton, 0}},
        {OkButton, NavKey::Menu, {}},
        {Breathing, NavKey::Space, {MainKeyKind::Activate, Breathing, 0}},
        {SingleColor, NavKey::Right, {MainKeyKind::SelectInGroup, Colorful, 0}},
        {SingleColor, NavKey::Up, {MainKeyKind::SelectInGroup, Colorful, 0}},
        {Rate125Hz, NavKey::Left, {MainKeyKind::SelectInGroup, Rate1000Hz, 0}},
        {XDpi, NavKey::Up, {MainKeyKind::Step, XDpiUp, 1}},
        {DpiSlider, NavKey::Left, {MainKeyKind::Step, XDpiDown, 1}},
        {DpiSlider, NavKey::PageUp, {MainKeyKind::Step, XDpiUp, 2}},
        {RLED, NavKey::PageDown, {MainKeyKind::Step, RLEDDown, 4}},
        {HShine, NavKey::End, {MainKeyKind::Step, HShineUp, 8}},
        {XDpi, NavKey::Home, {MainKeyKind::Step, XDpiDown, 6}},
        {XDpi, NavKey::Space, {}},
        // Keys on the other page's controls do nothing.
        {MacroList, NavKey::Down, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key(c.focus, c.key), c.expected)
            << "focus " << c.focus << " key " << static_cast<int>(c.key);
    }
    // On the Advanced page the list moves its selection, Enter edits through EditMacroButton, and
    // Space in the name entry yields no command.
    EXPECT_EQ(key(MacroList, NavKey::Down, Page::Advanced),
              (MainKeyCommand{MainKeyKind::MoveInList, MacroList, 1}));
    EXPECT_EQ(key(MacroList, NavKey::Enter, Page::Advanced),
              (MainKeyCommand{MainKeyKind::EditMacro, EditMacroButton, 0}));
    EXPECT_EQ(key(XSpeedSlider, NavKey::Right, Page::Advanced),
              (MainKeyCommand{MainKeyKind::Step, XSpeedUp, 1}));
    EXPECT_EQ(key(NameEditPlace, NavKey::Space, Page::Advanced), MainKeyCommand{});
}

TEST_F(FocusOrderTest, AClickFocusesItsControlAndAnArrowItsStepper)
{
    SelectRadio(settings, LightOff2);
    // A click maps to the stop that takes focus: a stepper's arrow to its value, the scale to its
    // slider, and a radio member to the group's chosen member.
    EXPECT_EQ(MainFocusStopOf(settings, Page::Basic, Button3), Button3);
    EXPECT_EQ(MainFocusStopOf(settings, Page::Basic, YLEDUp), YLED);
    EXPECT_EQ(MainFocusStopOf(settings, Page::Basic, DpiScale), DpiSlider);
    EXPECT_EQ(MainFocusStopOf(settings, Page::Basic, AlwaysOn2), LightOff2)
        << "a radio group's stop is its chosen member";
    // A caption, or a control on the other page, has no stop.
    EXPECT_EQ(MainFocusStopOf(settings, Page::Basic, DpiCaption), kNoRegion);
    EXPECT_EQ(MainFocusStopOf(settings, Page::Basic, MacroList), kNoRegion);
    EXPECT_EQ(MainFocusStopOf(settings, Page::Advanced, MacroList), MacroList);
}

TEST_F(FocusOrderTest, TheWheelStepsTheStepperUnderThePointer)
{
    // The arrows, the value, the slider and its scale all resolve to the XDpi stepper, so the
    // wheel steps the same value over any of them.
    for (int region : {XDpiUp, XDpi, DpiSlider, DpiScale}) {
        ASSERT_NE(StepperUnder(region), nullptr) << region;
        EXPECT_EQ(StepperUnder(region)->value, XDpi);
    }
    EXPECT_EQ(StepperUnder(XScrollSlider)->value, XScroll);
    // Regions without a stepper give null, kNoRegion included.
    EXPECT_EQ(StepperUnder(Button2), nullptr);
    EXPECT_EQ(StepperUnder(kNoRegion), nullptr);
}

TEST_F(FocusOrderTest, TheListSelectionMovesWithinTheMacrosAndStaysInView)
{
    // Thirty macros give selectable rows 0 to 30, where 30 is the free slot.
    library.MacroCount = 30;
    for (int slot = 0; slot < 30; ++slot) {
        library.MacroSlots[static_cast<size_t>(slot)].eventCount = 1;
    }
    // A move that changes nothing returns no text; a real move returns the newly selected row's
    // display text.
    EXPECT_EQ(MoveMacroSelection(library, list, -1), std::nullopt) << "already at the top";
    EXPECT_EQ(MoveMacroSelection(library, list, 1), "Macro 2");
    EXPECT_EQ(list.SelectedMacro, 1);
    // A step of 400 is clamped to row 30.
    EXPECT_TRUE(MoveMacroSelection(library, list, 400));
    EXPECT_EQ(list.SelectedMacro, 30) << "the free slot past the last macro";
    // The top row scrolls so that the selection is the last visible row.
    EXPECT_EQ(list.MacroListTop, 30 - kMacroListRows + 1);
    EXPECT_TRUE(MoveMacroSelection(library, list, -25));
    // Moving back 25 from row 30 selects row 5, above the top, so the top follows it to 5.
    EXPECT_EQ(list.MacroListTop, 5);
}

TEST(MoveFocusTest, WrapsAndStartsAtAnEnd)
{
    // Next after the last stop wraps to the first, and Previous before the first wraps to the
    // last.
    const std::vector<int> stops{4, 7, 9};
    EXPECT_EQ(MoveFocus(stops, 7, FocusMove::Next), 9);
    EXPECT_EQ(MoveFocus(stops, 9, FocusMove::Next), 4);
    EXPECT_EQ(MoveFocus(stops, 4, FocusMove::Previous), 9);
    // A focus outside the stops, here 5, starts from an end: the last stop for Previous.
    EXPECT_EQ(MoveFocus(stops, 5, FocusMove::Previous), 9);
    // With no stops, the focus stays where it was.
    EXPECT_EQ(MoveFocus({}, 5, FocusMove::Next), 5);
}

} // namespace
} // namespace bexlan
