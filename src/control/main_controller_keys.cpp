// The main window's keyboard, wheel steps and what assistive technology sees and does.
#include "control/click_dispatcher.h"
#include "control/main_controller.h"
#include "control/main_view.h"
#include "control/mouse_status_line.h"
#include "dispatch/focus_order.h"
#include "dispatch/slider_rules.h"
#include "text/app_texts.h"

namespace bexlan {

namespace {

// Where the title bar says whether the mouse can be reached.
constexpr Rect kMouseStatusRect{400, 41, 702, 59};

} // namespace

// Turns a navigation key into a command through MainKeyCommandOf, using the settings, the page and
// the current focus stop. It returns false only when the key means nothing here, so the caller can
// pass it on.
bool MainController::key(NavKey key)
{
    MainWindowState& state = *m_state;
    const MainKeyCommand command =
        MainKeyCommandOf(state.settings, state.CurrentPage, state.FocusStop, key);
    switch (command.kind) {
    case MainKeyKind::None:
        return false;
    case MainKeyKind::Focus:
        focusControl(command.region, true);
        return true;
    case MainKeyKind::Activate:
        // Sets FocusVisible without calling focusControl, so the focus stop stays where it is and
        // only its ring shows.
        state.FocusVisible = true;
        m_dispatcher->dispatch(command.region);
        return true;
    case MainKeyKind::Step:
        state.FocusVisible = true;
        stepTimes(command.region, command.steps);
        return true;
    case MainKeyKind::SelectInGroup:
    case MainKeyKind::SwitchPage:
        // The click goes first and the focus moves afterwards, so focusControl runs with the state
        // the click left.
        m_dispatcher->dispatch(command.region);
        focusControl(command.region, true);
        return true;
    case MainKeyKind::MoveInList:
        // The name entry and the window change only when MoveMacroSelection returns a name.
        if (const std::optional<std::string> name =
                MoveMacroSelection(state.library, state.macroList, command.steps)) {
            m_view.setNameText(*name);
            m_view.invalidateAll();
        }
        return true;
    case MainKeyKind::EditMacro:
        m_dispatcher->dispatch(EditMacroButton);
        return true;
    }
    // Reached only for a kind value that the switch does not list.
    return false;
}

void MainController::focusControl(int id, bool visible)
{
    MainWindowState& state = *m_state;
    // Pressing the same key on the focused control leaves both fields unchanged, so nothing is
    // repainted.
    if (state.FocusStop == id && state.FocusVisible == visible) {
        return;
    }
    state.FocusStop = id;
    state.FocusVisible = visible;
    m_view.focusControl(id);
    // The ring lies around the control, outside its region.
    m_view.invalidateAll();
}

std::vector<AccessibleControl> MainController::accessibleControls() const
{
    const MainWindowState& state = *m_state;
    std::vector<AccessibleControl> controls =
        MainControls(MainFace{state.settings, state.library, state.macroList, state.CurrentPage,
                              state.LanguageIndex, state.FocusStop});
    AccessibleControl status;
    status.id = kMouseStatusLine;
    // A line that reads the mouse again, or tells how to try without one, is a button.
    status.role = MouseStatusClickable(state) ? ControlRole::PushButton : ControlRole::StaticText;
    status.name = std::string(AppText(MouseStatusLine(state), state.LanguageIndex));
    status.rect = kMouseStatusRect;
    // The status line goes in front of every region control, so it comes first in the list.
    controls.insert(controls.begin(), std::move(status));
    return controls;
}

void MainController::performAction(int id, ControlAction action)
{
    MainWindowState& state = *m_state;
    if (id == kMouseStatusLine && action == ControlAction::Press) {
        mouseStatusClicked();
        return;
    }
    // Ids outside the region table, regions not on the current page, and Button1 are ignored.
    if (id < 0 || id >= kRegionCount || !RegionOnPage(id, state.CurrentPage) || id == Button1) {
        return;
    }
    switch (action) {
    case ControlAction::Press:
    case ControlAction::Toggle:
    case ControlAction::ShowMenu:
        // Press, Toggle and ShowMenu all act like a click on the region, but only for regions that
        // have an action.
        if (ActionOfRegion(id) != RegionAction::None) {
            m_dispatcher->dispatch(id);
        }
        return;
    case ControlAction::Increase:
    case ControlAction::Decrease:
        // Each Increase or Decrease moves the stepper one arrow step; regions without a stepper do
        // nothing.
        if (const Stepper* stepper = StepperUnder(id)) {
            stepTimes(action == ControlAction::Increase ? stepper->upRegion : stepper->downRegion,
                      1);
        }
        return;
    }
}

void MainController::doubleClick(int region)
{
    // A double click on the macro list opens the editor, the same as the edit button.
    if (region == MacroList && RegionOnPage(MacroList, m_state->CurrentPage)) {
        m_dispatcher->dispatch(EditMacroButton);
    }
}

bool MainController::stepUnderPointer(int delta)
{
    const int region = m_state->HotRegion;
    // A HotRegion off the current page or past the table is not stepped, and the wheel is not
    // consumed.
    if (region >= kRegionCount || !RegionOnPage(region, m_state->CurrentPage)) {
        return false;
    }
    const Stepper* stepper = StepperUnder(region);
    if (stepper == nullptr) {
        return false;
    }
    // Only the sign of the delta matters: each call makes exactly one step, whatever the size of
    // the delta.
    stepTimes(delta > 0 ? stepper->upRegion : stepper->downRegion, 1);
    return true;
}

void MainController::stepTimes(int arrow, int times)
{
    // Stops at the first click that leaves RegionValues unchanged, for example at a slider's end.
    // With times 5 and the value two steps below its limit, it dispatches three times: two clicks
    // change the value and the third does not.
    for (int step = 0; step < times; ++step) {
        const auto before = m_state->settings.RegionValues;
        m_dispatcher->dispatch(arrow);
        if (m_state->settings.RegionValues == before) {
            return;
        }
    }
}

} // namespace bexlan
