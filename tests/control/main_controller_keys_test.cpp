// The main controller's keyboard, wheel steps and assistive technology's actions: they change
// the settings through the same commands as clicks do.
#include "core/button_functions.h"
#include "dispatch/focus_order.h"
#include "support/controller_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bexlan {
namespace {

// Every test starts the controller first, so the basic page is shown and no focus ring is lit.
// press returns whether the controller took the key.
class MainControllerKeysTest : public ControllerTest {
protected:
    void SetUp() override { start(); }

    // Passing true gives focus as the keyboard does, with the ring shown. The click path below
    // passes false.
    void focusOn(int id) { controller().focusControl(id, true); }
    bool press(NavKey key) { return controller().key(key); }
};

// The first Tab lands on the language choice, and five more reach Button2. BackTab from there
// gives AdvancedPage, so that stop sits just before Button2 in the order.
TEST_F(MainControllerKeysTest, TabWalksThePageAndShowsTheRing)
{
    EXPECT_FALSE(state().FocusVisible);
    EXPECT_TRUE(press(NavKey::Tab));
    EXPECT_EQ(state().FocusStop, kLanguageChoice);
    EXPECT_TRUE(state().FocusVisible);
    for (int i = 0; i < 5; ++i)
        press(NavKey::Tab);
    EXPECT_EQ(state().FocusStop, Button2);
    press(NavKey::BackTab);
    EXPECT_EQ(state().FocusStop, AdvancedPage);

    // A click moves the focus without the ring.
    controller().focusControl(Button7, false);
    EXPECT_FALSE(state().FocusVisible);
    press(NavKey::Tab);
    EXPECT_EQ(state().FocusStop, Button8);
}

// Starting XDpi at 1 traces each step: Up gives 2, End jumps to the top of 5, and PageDown steps
// back two to 3.
TEST_F(MainControllerKeysTest, KeysChangeTheSettingsAsClicksDo)
{
    settings()[XDpi] = 1;
    settings()[Breathing] = 0;
    SelectRadio(settings(), Rate125Hz);

    focusOn(XDpi);
    press(NavKey::Up);
    EXPECT_EQ(settings()[XDpi], 2);
    press(NavKey::End);
    EXPECT_EQ(settings()[XDpi], 5);
    press(NavKey::PageDown);
    EXPECT_EQ(settings()[XDpi], 3);

    focusOn(Breathing);
    press(NavKey::Space);
    EXPECT_EQ(settings()[Breathing], 1);

    // Right on a rate radio selects the next choice of the group, clears the old one and carries
    // the focus along.
    focusOn(Rate125Hz);
    press(NavKey::Right);
    EXPECT_EQ(settings()[Rate250Hz], 1);
    EXPECT_EQ(settings()[Rate125Hz], 0);
    EXPECT_EQ(state().FocusStop, Rate250Hz) << "the focus follows the choice";

    // A light's level stepped up from 0 turns it on, as its arrow does.
    settings()[RLED] = 0;
    // LightOff1 is selected so that RLED at 0 starts out switched off. That way the Up below must
    // also select AlwaysOn1.
    SelectRadio(settings(), LightOff1);
    focusOn(RLED);
    press(NavKey::Up);
    EXPECT_EQ(settings()[RLED], 1);
    EXPECT_EQ(settings()[AlwaysOn1], 1);

    press(NavKey::Down);
    EXPECT_EQ(settings()[RLED], 0);
    EXPECT_EQ(settings()[LightOff1], 1) << "back to 0 and off";
}

// The menu answer is 5000 plus the function's code. Choosing it writes that code into Button4.
TEST_F(MainControllerKeysTest, SpaceEnterAndTheMenuKeyOpenAButtonRowsMenu)
{
    m_windows.menuAnswer = 5000 + FunctionCode(ButtonFunction::VolumeUp);
    focusOn(Button4);
    press(NavKey::Menu);
    EXPECT_EQ(m_windows.functionMenus, 1);
    EXPECT_EQ(settings()[Button4], FunctionCode(ButtonFunction::VolumeUp));
    // Enter and Space each open the menu once more, taking the count from 1 to 3.
    press(NavKey::Enter);
    press(NavKey::Space);
    EXPECT_EQ(m_windows.functionMenus, 3);
    // The menu opens at the row, as for a click.
    EXPECT_EQ(m_windows.menuPoints.front().y, RegionRect(Button4).bottom);
}

TEST_F(MainControllerKeysTest, CtrlTabSwitchesPagesAndTheListMovesWithTheArrows)
{
    // Three macros with one event each, named m1 to m3, give the list rows to move through.
    library().MacroCount = 3;
    for (int slot = 0; slot < 3; ++slot) {
        library().MacroSlots[static_cast<size_t>(slot)].eventCount = 1;
        library().MacroNames[static_cast<size_t>(slot)] = "m" + std::to_string(slot + 1);
    }
    // NextPage shows the advanced page and puts the focus on its AdvancedPage stop.
    press(NavKey::NextPage);
    EXPECT_EQ(state().CurrentPage, Page::Advanced);
    EXPECT_EQ(state().FocusStop, AdvancedPage);

    focusOn(MacroList);
    state().macroList.SelectedMacro = 0;
    press(NavKey::Down);
    EXPECT_EQ(state().macroList.SelectedMacro, 1);
    EXPECT_EQ(m_view.name, "m2");
    // With no answer the editor closes without a record, but the open is still counted in
    // editedRecords.
    m_windows.editorAnswer = std::nullopt;
    press(NavKey::Enter);
    EXPECT_EQ(m_windows.editedRecords.size(), 1u) << "Enter on the list edits the macro";

    press(NavKey::PreviousPage);
    EXPECT_EQ(state().CurrentPage, Page::Basic);
}

// A wheel value of 120 is one step up and -120 one step down. The slider takes XDpi from 2 to 3,
// and the down arrow takes it back to 2. A button row is no stepper, so the wheel is refused.
TEST_F(MainControllerKeysTest, TheWheelStepsSlidersAndSteppersUnderThePointer)
{
    settings()[XDpi] = 2;
    state().HotRegion = DpiSlider;
    EXPECT_TRUE(controller().wheel(120));
    EXPECT_EQ(settings()[XDpi], 3);
    state().HotRegion = XDpiDown;
    EXPECT_TRUE(controller().wheel(-120));
    EXPECT_EQ(settings()[XDpi], 2);
    state().HotRegion = Button3;
    EXPECT_FALSE(controller().wheel(120));
    // A stepper of the other page is not under the pointer.
    state().HotRegion = XSpeedSlider;
    EXPECT_FALSE(controller().wheel(120));
}

TEST_F(MainControllerKeysTest, ActionsOfAssistiveTechnologyChangeTheSettings)
{
    // From 3, Increase gives 4. The Toggle below is checked only for a change, whatever Breathing
    // held.
    settings()[GLED] = 3;
    controller().performAction(GLED, ControlAction::Increase);
    EXPECT_EQ(settings()[GLED], 4);
    controller().performAction(Colorful, ControlAction::Press);
    EXPECT_EQ(settings()[Colorful], 1);
    const int breathing = settings()[Breathing];
    controller().performAction(Breathing, ControlAction::Toggle);
    EXPECT_NE(settings()[Breathing], breathing);
    controller().performAction(SaveProfileButton, ControlAction::ShowMenu);
    EXPECT_EQ(m_windows.saveMenus, 1);
    // Nothing acts on the page not shown, nor on button 1.
    controller().performAction(XSpeed, ControlAction::Increase);
    controller().performAction(Button1, ControlAction::Press);
    EXPECT_EQ(m_windows.functionMenus, 0);

    // The first control is the mouse status line, named in Turkish, the language this fixture
    // starts in.
    const std::vector<AccessibleControl> controls = controller().accessibleControls();
    ASSERT_FALSE(controls.empty());
    EXPECT_EQ(controls.front().id, kMouseStatusLine);
    EXPECT_EQ(controls.front().name, "Fare bağlı") << "the mouse's status, in Turkish";
}

TEST_F(MainControllerKeysTest, ADoubleClickOnTheMacroListOpensTheEditor)
{
    // The first double click does nothing because the basic page is shown. Once the advanced page
    // is shown, the editor opens once.
    controller().doubleClick(MacroList);
    EXPECT_TRUE(m_windows.editedRecords.empty()) << "the list is not on the basic page";
    controller().showPage(Page::Advanced);
    controller().doubleClick(MacroList);
    EXPECT_EQ(m_windows.editedRecords.size(), 1u);
}

} // namespace
} // namespace bexlan
