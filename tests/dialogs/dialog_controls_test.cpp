// The sub-windows' controls for the keyboard and assistive technology, and the way out of
// recording: Shift+Esc, which leaves the combination before it as it was.
#include "dialogs/dialog_controls.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bexlan {
namespace {

// The keys are found through FindKeyIndex rather than written as indices, so every case below
// compares whatever index the key table gives them.
const KeyIndex kEsc = FindKeyIndex(0x1B);
const KeyIndex kA = FindKeyIndex('A');
const KeyIndex kEnter = FindKeyIndex(0x0D);
// Positions 0, 1 and 5 of ModifierBitKeys are used here as left Ctrl, left Shift and right Shift.
// Having both Shift keys lets the stop-recording table check either side.
constexpr KeyIndex kLCtrl = ModifierBitKeys[0];
constexpr KeyIndex kLShift = ModifierBitKeys[1];
constexpr KeyIndex kRShift = ModifierBitKeys[5];

// Returns the control whose id matches. When none does, it records a non-fatal failure carrying
// the id and returns a default-constructed control, so the caller's expectations fail on its
// fields instead of dereferencing end().
AccessibleControl find(const std::vector<AccessibleControl>& controls, int id)
{
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&](const AccessibleControl& c) { return c.id == id; });
    EXPECT_NE(found, controls.end()) << id;
    return found == controls.end() ? AccessibleControl{} : *found;
}

// Each case presses its held keys into a fresh combination and asks StopsRecording about one
// further key. Only Esc with exactly one Shift, left or right, stops. Esc alone, Esc with Ctrl,
// Esc with Shift and Ctrl, and Shift with A or Enter all keep recording.
TEST(RecordingChordTest, OnlyEscapeWithAShiftAloneStopsRecording)
{
    struct Case {
        std::vector<KeyIndex> held;
        KeyIndex key;
        bool stops;
    };
    const Case cases[] = {
        {{kLShift}, kEsc, true},    {{kRShift}, kEsc, true},          {{}, kEsc, false},
        {{kLCtrl}, kEsc, false},    {{kLShift, kLCtrl}, kEsc, false}, {{kLShift}, kA, false},
        {{kLShift}, kEnter, false},
    };
    for (const Case& c : cases) {
        // A full-length combination, so no key in any case is dropped for lack of places.
        HeldCombination held(kKeyCombinationLength);
        for (KeyIndex key : c.held)
            held.Press(key);
        EXPECT_EQ(StopsRecording(held, c.key), c.stops)
            << c.held.size() << " held, key " << static_cast<int>(c.key);
    }
}

// Ctrl+A is pressed and released to completion, then Shift starts a new combination over it.
// Abandon must empty the count and bring back Ctrl+A in places 0 and 1. This is how Shift+Esc
// leaves the combination before it as it was.
TEST(RecordingChordTest, AbandoningBringsBackTheCombinationBefore)
{
    HeldCombination held(6);
    held.Press(kLCtrl);
    held.Press(kA);
    // The first release still leaves A counted as down; only the second is the last one and
    // completes the combination.
    held.Release();
    EXPECT_EQ(held.Release(), Combination::Complete);
    held.Press(kLShift);
    // A press after completion starts over at place 0, so Ctrl is already overwritten before
    // Abandon restores it.
    EXPECT_EQ(held.Keys()[0], kLShift);
    held.Abandon();
    EXPECT_EQ(held.Count(), 0);
    EXPECT_EQ(held.Keys()[0], kLCtrl);
    EXPECT_EQ(held.Keys()[1], kA);

    // The editor records nothing of an abandoned combination, also once its keys come up.
    MacroEditor editor;
    // The physical release arrives after the abandon. Neither that release nor the press may leave
    // an event recorded or a key still counted as held.
    editor.KeyDown(kLShift);
    editor.AbandonHeldKeys();
    editor.KeyUp();
    EXPECT_EQ(editor.EventCount(), 0);
    EXPECT_EQ(editor.HeldKeyCount(), 0);
}

// Each case hands a focused region and a navigation key to EditorKeyCommand with capture stopped,
// then compares the kind, target region and amount. Tab and BackTab walk the focus order, and Tab
// from Cancel comes back to the list. Enter and Space on the list start recording. Down moves one
// row. Delete presses the delete button. On the delay field, Up, PageDown and End step through the
// arrow regions by 1, 10 and kMaxDelay. An empty command means the key does nothing there.
TEST(EditorControlsTest, KeysActOnTheFocusedControl)
{
    const int list = RegionIndex(EditorRegion::EventList);
    const int delay = RegionIndex(EditorRegion::DelayField);
    const int up = RegionIndex(EditorRegion::DelayUpArrow);
    const int down = RegionIndex(EditorRegion::DelayDownArrow);
    const int ok = RegionIndex(EditorRegion::Ok);
    const int cancel = RegionIndex(EditorRegion::Cancel);
    struct Case {
        int focus;
        NavKey key;
        DialogKeyCommand expected;
    };
    const Case cases[] = {
        {list, NavKey::Tab, {DialogKeyKind::Focus, delay, 0}},
        {list, NavKey::BackTab, {DialogKeyKind::Focus, cancel, 0}},
        {cancel, NavKey::Tab, {DialogKeyKind::Focus, list, 0}},
        {list, NavKey::Enter, {DialogKeyKind::Record, list, 0}},
        {list, NavKey::Space, {DialogKeyKind::Record, list, 0}},
        {list, NavKey::Down, {DialogKeyKind::MoveInList, list, 1}},
        {list,
         NavKey::Delete,
         {DialogKeyKind::Activate, RegionIndex(EditorRegion::DeleteButton), 0}},
        {delay, NavKey::Up, {DialogKeyKind::Step, up, 1}},
        {delay, NavKey::PageDown, {DialogKeyKind::Step, down, 10}},
        {delay, NavKey::End, {DialogKeyKind::Step, up, MacroEditor::kMaxDelay}},
        {delay, NavKey::Enter, {}},
        {ok, NavKey::Enter, {DialogKeyKind::Activate, ok, 0}},
        {RegionIndex(EditorRegion::DelayAfterPressCheck),
         NavKey::Space,
         {DialogKeyKind::Activate, RegionIndex(EditorRegion::DelayAfterPressCheck), 0}},
        {ok, NavKey::Down, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorKeyCommand(DialogFocus{c.focus, true, Capture::Stopped}, c.key), c.expected)
            << "focus " << c.focus << " key " << static_cast<int>(c.key);
    }
}

// Delay after release is toggled on first so that the two check boxes differ. The cases ask for
// controls in English, Turkish and Traditional Chinese while recording with the list focused; each
// control must carry its name in that language and its role.
TEST(EditorControlsTest, ControlsAreNamedInTheWindowsLanguageAndShowTheirState)
{
    MacroEditor editor;
    editor.ToggleDelayAfterRelease();
    const DialogFocus recording{RegionIndex(EditorRegion::EventList), false, Capture::Recording};
    struct Case {
        EditorRegion region;
        Language language;
        std::string name;
        ControlRole role;
    };
    const Case cases[] = {
        {EditorRegion::EventList, Language::English, "Recorded events", ControlRole::List},
        {EditorRegion::EventList, Language::Turkish, "Kaydedilen olaylar", ControlRole::List},
        {EditorRegion::EventList, Language::TraditionalChinese, "已錄製的事件", ControlRole::List},
        {EditorRegion::DelayField, Language::English, "Delay", ControlRole::SpinButton},
        {EditorRegion::LeftButton, Language::English, "Left button", ControlRole::PushButton},
        {EditorRegion::Cancel, Language::English, "Cancel", ControlRole::PushButton},
        {EditorRegion::DelayAfterReleaseCheck, Language::English, "Delay after release",
         ControlRole::CheckBox},
        {EditorRegion::CloseBox, Language::Turkish, "Kapat", ControlRole::PushButton},
    };
    for (const Case& c : cases) {
        const AccessibleControl control =
            find(EditorControls(editor, c.language, recording), RegionIndex(c.region));
        EXPECT_EQ(control.name, c.name);
        EXPECT_EQ(control.role, c.role) << c.name;
    }
    // While recording, the list's description tells how to stop. Once stopped, it tells how to
    // record again, and the focused state follows the DialogFocus region, here OK.
    const std::vector<AccessibleControl> controls =
        EditorControls(editor, Language::English, recording);
    EXPECT_TRUE(find(controls, RegionIndex(EditorRegion::DelayAfterReleaseCheck)).states.checked);
    EXPECT_FALSE(find(controls, RegionIndex(EditorRegion::DelayAfterPressCheck)).states.checked);
    EXPECT_TRUE(find(controls, RegionIndex(EditorRegion::EventList)).states.focused);
    EXPECT_EQ(find(controls, RegionIndex(EditorRegion::EventList)).description,
              "Every key is recorded. Shift+Esc: stop recording");
    // The delay field exposes a value: the current delay, the range 1 to 999 and the text shown
    // beside it.
    EXPECT_EQ(*find(controls, RegionIndex(EditorRegion::DelayField)).value,
              (ControlValue{MacroEditor::kInitialDelay, 1, 999, "10 ms"}));

    const DialogFocus stopped{RegionIndex(EditorRegion::Ok), true, Capture::Stopped};
    const std::vector<AccessibleControl> after = EditorControls(editor, Language::English, stopped);
    EXPECT_EQ(find(after, RegionIndex(EditorRegion::EventList)).description,
              "Recording stopped. Enter here: record again");
    EXPECT_TRUE(find(after, RegionIndex(EditorRegion::Ok)).states.focused);
}

// Two one-event macros, only the first named, so the second is listed as "Macro 2". After
// ChooseNext, the second item is the marked one. From the list, Tab goes to OK and Enter presses
// OK. Down yields no command because the chooser moves its own choice.
TEST(ChooserControlsTest, TheListAndButtonsAreReachable)
{
    MacroLibrary library;
    library.MacroCount = 2;
    library.MacroSlots[0].eventCount = 1;
    library.MacroSlots[1].eventCount = 1;
    library.MacroNames[0] = "first";
    MacroChooser chooser(library);
    chooser.ChooseNext();
    const int list = RegionIndex(ChooserRegion::MacroList);
    const int ok = RegionIndex(ChooserRegion::Ok);
    const DialogFocus focus{list, false, Capture::Stopped};
    const AccessibleControl macros = find(ChooserControls(chooser, Language::English, focus), list);
    EXPECT_EQ(macros.name, "Macro List");
    EXPECT_EQ(macros.items, (std::vector<ControlItem>{{"first", false}, {"Macro 2", true}}));
    EXPECT_EQ(find(ChooserControls(chooser, Language::TraditionalChinese, focus), ok).name, "確定");

    EXPECT_EQ(ChooserKeyCommand(focus, NavKey::Tab),
              (DialogKeyCommand{DialogKeyKind::Focus, ok, 0}));
    EXPECT_EQ(ChooserKeyCommand(focus, NavKey::Enter),
              (DialogKeyCommand{DialogKeyKind::Activate, ok, 0}));
    EXPECT_EQ(ChooserKeyCommand(focus, NavKey::Down), DialogKeyCommand{})
        << "the chooser moves its choice itself";
    // A DialogFocus built from the region alone, leaving its other fields at their defaults.
    EXPECT_EQ(ChooserKeyCommand(DialogFocus{RegionIndex(ChooserRegion::Cancel)}, NavKey::Space),
              (DialogKeyCommand{DialogKeyKind::Activate, RegionIndex(ChooserRegion::Cancel), 0}));
}

// Ctrl and A are held in a KeyCapture, and the combination control shows the capture's own
// combination text as its value. With capture stopped, Enter records again and BackTab moves to
// Cancel. OK offers exactly one action, Press.
TEST(KeyWindowControlsTest, TheCombinationIsReadAndRecordedAgainWithEnter)
{
    KeyCapture capture;
    capture.KeyDown(kLCtrl);
    capture.KeyDown(kA);
    const int combination = RegionIndex(KeyWindowRegion::Combination);
    const DialogFocus stopped{combination, true, Capture::Stopped};
    const AccessibleControl shown =
        find(KeyWindowControls(capture, Language::Turkish, stopped), combination);
    EXPECT_EQ(shown.name, "Tuş kombinasyonu");
    EXPECT_EQ(shown.value->text, capture.CombinationText());
    EXPECT_EQ(shown.description, "Kayıt durdu. Burada Enter: yeniden kaydet");
    EXPECT_EQ(KeyWindowKeyCommand(stopped, NavKey::Enter),
              (DialogKeyCommand{DialogKeyKind::Record, combination, 0}));
    EXPECT_EQ(KeyWindowKeyCommand(stopped, NavKey::BackTab),
              (DialogKeyCommand{DialogKeyKind::Focus, RegionIndex(KeyWindowRegion::Cancel), 0}));
    EXPECT_EQ(find(KeyWindowControls(capture, Language::English, stopped),
                   RegionIndex(KeyWindowRegion::Ok))
                  .actions,
              std::vector{ControlAction::Press});
}

} // namespace
} // namespace bexlan
