/*
 * Builds what the three sub-windows (the macro editor, the macro chooser and the key-combination
 * window) offer to the keyboard and to assistive technology. Each window has a FocusStops function
 * that gives its Tab order as region numbers. Its Controls function turns the window model and the
 * current DialogFocus into AccessibleControl entries in reading order. Its KeyCommand function
 * maps a navigation key on the focused stop to a DialogKeyCommand that the window carries out.
 * Controls and KeyCommand both call the same FocusStops, so editing a stop list changes both which
 * controls are focusable and where Tab goes.
 */
#include "dialogs/dialog_controls.h"

#include "text/app_texts.h"
#include "text/display_texts.h"

#include <algorithm>

namespace bexlan {

namespace {

// The virtual-key code of Escape; its row of the key table is the one Shift+Esc names.
constexpr int32_t kEscapeVirtualKey = 0x1B;
// StopsRecording accepts either of these two entries as the single held key.
constexpr KeyIndex kLeftShift = ModifierBitKeys[1];
constexpr KeyIndex kRightShift = ModifierBitKeys[5];

// A control is focusable only when it is a focus stop, and focused only when it is also the stop
// the focus holds. A non-stop whose id equals focus.stop therefore still shows as unfocused. The
// role chooses the actions: Press for push buttons, Toggle for check boxes (which are also marked
// checkable), Increase and Decrease for spin buttons, and none for lists and text fields.
AccessibleControl control(int id, ControlRole role, std::string name, const Rect& rect,
                          const DialogFocus& focus, bool isStop)
{
    AccessibleControl made;
    made.id = id;
    made.role = role;
    made.name = std::move(name);
    made.rect = rect;
    made.states.focusable = isStop;
    made.states.focused = isStop && focus.stop == id;
    switch (role) {
    case ControlRole::PushButton:
        made.actions = {ControlAction::Press};
        break;
    case ControlRole::CheckBox:
        made.states.checkable = true;
        made.actions = {ControlAction::Toggle};
        break;
    case ControlRole::SpinButton:
        made.actions = {ControlAction::Increase, ControlAction::Decrease};
        break;
    default:
        break;
    }
    return made;
}

bool isStop(const std::vector<int>& stops, int id)
{
    return std::find(stops.begin(), stops.end(), id) != stops.end();
}

// Marks as selected the item whose row equals selectedRow, which callers pass relative to the
// list's top row; passing -1 is how callers mark no row selected.
std::vector<ControlItem> itemsOf(const std::vector<ListedRow>& rows, int selectedRow)
{
    std::vector<ControlItem> items;
    for (const ListedRow& row : rows) {
        items.push_back({row.text, row.row == selectedRow});
    }
    return items;
}

// Tab moves to the next stop and every other key given here (BackTab) moves to the previous one;
// the order and any wrapping are left to MoveFocus. Steps mean nothing for focus commands, so 0.
DialogKeyCommand moveFocus(const std::vector<int>& stops, const DialogFocus& focus, NavKey key)
{
    return {
        DialogKeyKind::Focus,
        MoveFocus(stops, focus.stop, key == NavKey::Tab ? FocusMove::Next : FocusMove::Previous),
        0};
}

// Space and Enter act as a click on a focused button.
bool pressKey(NavKey key)
{
    return key == NavKey::Space || key == NavKey::Enter;
}

} // namespace

// Example: with only LShift pressed since the combination began, Count() is 1 and Keys()[0] is
// LShift, so Escape going down returns true. With LShift and LCtrl down, Count() is 2 and it
// returns false, so Escape is recorded instead.
bool StopsRecording(const HeldCombination& held, KeyIndex key)
{
    const KeyIndex first = held.Keys()[0];
    return key == FindKeyIndex(kEscapeVirtualKey) && held.Count() == 1 &&
           (first == kLeftShift || first == kRightShift);
}

std::string RecordingHint(Capture capture, Language language)
{
    return std::string(AppText(capture == Capture::Recording ? AppTextId::RecordingHint
                                                             : AppTextId::RecordingStoppedHint,
                               language));
}

// The order of this list is the editor's Tab order. The minimise and close boxes are added as
// controls but are left out here, so they are never focusable and Tab skips them.
std::vector<int> EditorFocusStops()
{
    std::vector<int> stops;
    for (EditorRegion region :
         {EditorRegion::EventList, EditorRegion::DelayField, EditorRegion::DelayAfterPressCheck,
          EditorRegion::DelayAfterReleaseCheck, EditorRegion::InsertDelayButton,
          EditorRegion::DeleteButton, EditorRegion::ClearButton, EditorRegion::LeftButton,
          EditorRegion::RightButton, EditorRegion::MiddleButton, EditorRegion::ButtonFive,
          EditorRegion::ButtonFour, EditorRegion::WheelUp, EditorRegion::WheelDown,
          EditorRegion::Ok, EditorRegion::Cancel}) {
        stops.push_back(RegionIndex(region));
    }
    return stops;
}

// The add lambda returns a pointer to the element it just pushed so the caller can fill in value,
// items or states. Each pointer is used only before the next push, because push_back may
// reallocate and move the earlier elements.
std::vector<AccessibleControl> EditorControls(const MacroEditor& editor, Language language,
                                              const DialogFocus& focus)
{
    const std::vector<int> stops = EditorFocusStops();
    std::vector<AccessibleControl> controls;
    const auto add = [&](EditorRegion region, ControlRole role, std::string name) {
        const int id = RegionIndex(region);
        controls.push_back(
            control(id, role, std::move(name), EditorRegionRect(region), focus, isStop(stops, id)));
        return &controls.back();
    };
    add(EditorRegion::MinimiseBox, ControlRole::PushButton,
        std::string(AppText(AppTextId::MinimiseName, language)));
    add(EditorRegion::CloseBox, ControlRole::PushButton,
        std::string(AppText(AppTextId::CloseName, language)));
    AccessibleControl* list = add(EditorRegion::EventList, ControlRole::List,
                                  std::string(AppText(AppTextId::RecordedEventsName, language)));
    list->description = RecordingHint(focus.capture, language);
    // SelectedEvent is an absolute index. Subtracting FirstRow makes it relative to the visible
    // rows, as ListedRow::row is. Example: event 12 selected with row 10 on top marks the row
    // numbered 2.
    list->items = itemsOf(editor.ListRows(language), editor.SelectedEvent() - editor.FirstRow());
    AccessibleControl* delay = add(EditorRegion::DelayField, ControlRole::SpinButton,
                                   std::string(AppText(AppTextId::DelayName, language)));
    delay->value = ControlValue{editor.DelayValue(), MacroEditor::kMinDelay, MacroEditor::kMaxDelay,
                                editor.DelayText()};
    // Each label becomes a check box when EditorControlOf says so, otherwise a push button, named
    // by its text without the placing spaces.
    for (const RegionLabel& label : editor.Labels(language, EditorRegion::None)) {
        const auto region = static_cast<EditorRegion>(label.region);
        const bool check = EditorControlOf(region) == EditorControl::CheckBox;
        AccessibleControl* made =
            add(region, check ? ControlRole::CheckBox : ControlRole::PushButton,
                WithoutPlacingSpaces(label.text));
        if (check) {
            // Every check box that is not the delay-after-press check reads the
            // delay-after-release state.
            made->states.checked = (region == EditorRegion::DelayAfterPressCheck
                                        ? editor.DelayAfterPress()
                                        : editor.DelayAfterRelease()) == DelayCheck::On;
        }
    }
    return controls;
}

// Tab and BackTab are handled before the focused region so they work from any stop. After that the
// focused stop decides: the event list records, moves its selection or triggers Delete; the delay
// field steps its arrows; any other stop takes Space or Enter as a click.
DialogKeyCommand EditorKeyCommand(const DialogFocus& focus, NavKey key)
{
    if (key == NavKey::Tab || key == NavKey::BackTab) {
        return moveFocus(EditorFocusStops(), focus, key);
    }
    const auto region = static_cast<EditorRegion>(focus.stop);
    switch (region) {
    case EditorRegion::EventList:
        switch (key) {
        case NavKey::Space:
        case NavKey::Enter:
            return {DialogKeyKind::Record, focus.stop, 0};
        case NavKey::Up:
            return {DialogKeyKind::MoveInList, focus.stop, -1};
        case NavKey::Down:
            return {DialogKeyKind::MoveInList, focus.stop, 1};
        case NavKey::Delete:
            // Delete on the list is turned into a click on the Delete button, so deleting goes
            // through the button's own handling.
            return {DialogKeyKind::Activate, RegionIndex(EditorRegion::DeleteButton), 0};
        default:
            return {};
        }
    case EditorRegion::DelayField: {
        // Step commands name the arrow to act on and how many times, so the window reuses the
        // arrows' click handling. End and Home send kMaxDelay steps, as many as the largest delay,
        // to push the value toward its upper or lower limit.
        const int up = RegionIndex(EditorRegion::DelayUpArrow);
        const int down = RegionIndex(EditorRegion::DelayDownArrow);
        constexpr int kPage = 10;
        switch (key) {
        case NavKey::Up:
        case NavKey::Right:
            return {DialogKeyKind::Step, up, 1};
        case NavKey::Down:
        case NavKey::Left:
            return {DialogKeyKind::Step, down, 1};
        case NavKey::PageUp:
            return {DialogKeyKind::Step, up, kPage};
        case NavKey::PageDown:
            return {DialogKeyKind::Step, down, kPage};
        case NavKey::End:
            return {DialogKeyKind::Step, up, MacroEditor::kMaxDelay};
        case NavKey::Home:
            return {DialogKeyKind::Step, down, MacroEditor::kMaxDelay};
        default:
            return {};
        }
    }
    default:
        return pressKey(key) ? DialogKeyCommand{DialogKeyKind::Activate, focus.stop, 0}
                             : DialogKeyCommand{};
    }
}

// Tab order of the chooser; the close box and the event preview are controls but not stops.
std::vector<int> ChooserFocusStops()
{
    return {RegionIndex(ChooserRegion::MacroList), RegionIndex(ChooserRegion::Ok),
            RegionIndex(ChooserRegion::Cancel)};
}

std::vector<AccessibleControl> ChooserControls(const MacroChooser& chooser, Language language,
                                               const DialogFocus& focus)
{
    const std::vector<int> stops = ChooserFocusStops();
    std::vector<AccessibleControl> controls;
    const auto add = [&](ChooserRegion region, ControlRole role, std::string name) {
        const int id = RegionIndex(region);
        controls.push_back(control(id, role, std::move(name), ChooserRegionRect(region), focus,
                                   isStop(stops, id)));
        return &controls.back();
    };
    add(ChooserRegion::CloseBox, ControlRole::PushButton,
        std::string(AppText(AppTextId::CloseName, language)));
    AccessibleControl* list =
        add(ChooserRegion::MacroList, ControlRole::List,
            WithoutPlacingSpaces(DisplayText(TextTable::ChooserTextTable,
                                             RegionIndex(ChooserRegion::ListHeader), language)));
    // The chosen macro is made relative to the first shown row, as in the editor's event list.
    list->items = itemsOf(chooser.MacroRows(), chooser.ChosenMacro() - chooser.FirstMacroRow());
    AccessibleControl* preview =
        add(ChooserRegion::EventPreview, ControlRole::List,
            WithoutPlacingSpaces(DisplayText(TextTable::ChooserTextTable,
                                             RegionIndex(ChooserRegion::PreviewHeader), language)));
    // -1 leaves every preview row unselected.
    preview->items = itemsOf(chooser.PreviewRows(language), -1);
    // Of the chooser's labels, only OK and Cancel become controls; the others are skipped.
    for (const RegionLabel& label : chooser.Labels(language, ChooserRegion::None)) {
        const auto region = static_cast<ChooserRegion>(label.region);
        if (region == ChooserRegion::Ok || region == ChooserRegion::Cancel) {
            add(region, ControlRole::PushButton, WithoutPlacingSpaces(label.text));
        }
    }
    return controls;
}

// On the macro list only Enter acts, as a click on OK. Space and the arrows give no command,
// because the list's arrows are the chooser's own.
DialogKeyCommand ChooserKeyCommand(const DialogFocus& focus, NavKey key)
{
    if (key == NavKey::Tab || key == NavKey::BackTab) {
        return moveFocus(ChooserFocusStops(), focus, key);
    }
    if (focus.stop == RegionIndex(ChooserRegion::MacroList)) {
        return key == NavKey::Enter
                   ? DialogKeyCommand{DialogKeyKind::Activate, RegionIndex(ChooserRegion::Ok), 0}
                   : DialogKeyCommand{};
    }
    return pressKey(key) ? DialogKeyCommand{DialogKeyKind::Activate, focus.stop, 0}
                         : DialogKeyCommand{};
}

std::vector<int> KeyWindowFocusStops()
{
    return {RegionIndex(KeyWindowRegion::Combination), RegionIndex(KeyWindowRegion::Ok),
            RegionIndex(KeyWindowRegion::Cancel)};
}

// The combination field is always a stop, so true is passed directly. Its value has zero for the
// number and limits and carries only the shown text, such as "LCtrl+C". Each OK or cancel label
// then becomes a push button at its own rect.
std::vector<AccessibleControl> KeyWindowControls(const KeyCapture& capture, Language language,
                                                 const DialogFocus& focus)
{
    const std::vector<int> stops = KeyWindowFocusStops();
    std::vector<AccessibleControl> controls;
    const int combination = RegionIndex(KeyWindowRegion::Combination);
    controls.push_back(control(combination, ControlRole::TextField,
                               std::string(AppText(AppTextId::KeyCombinationName, language)),
                               KeyWindowRect(KeyWindowRegion::Combination), focus, true));
    controls.back().value = ControlValue{0, 0, 0, capture.CombinationText()};
    controls.back().description = RecordingHint(focus.capture, language);
    for (const RegionLabel& label : capture.Labels(language, KeyWindowRegion::None)) {
        const auto region = static_cast<KeyWindowRegion>(label.region);
        controls.push_back(control(label.region, ControlRole::PushButton,
                                   WithoutPlacingSpaces(label.text), KeyWindowRect(region), focus,
                                   isStop(stops, label.region)));
    }
    return controls;
}

DialogKeyCommand KeyWindowKeyCommand(const DialogFocus& focus, NavKey key)
{
    if (key == NavKey::Tab || key == NavKey::BackTab) {
        return moveFocus(KeyWindowFocusStops(), focus, key);
    }
    // On the record area, Space or Enter asks for recording to run again instead of clicking.
    if (focus.stop == RegionIndex(KeyWindowRegion::Combination)) {
        return pressKey(key) ? DialogKeyCommand{DialogKeyKind::Record, focus.stop, 0}
                             : DialogKeyCommand{};
    }
    return pressKey(key) ? DialogKeyCommand{DialogKeyKind::Activate, focus.stop, 0}
                         : DialogKeyCommand{};
}

} // namespace bexlan
