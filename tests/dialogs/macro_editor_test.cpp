/*
 * Checks the macro editor's model without a window. It covers recording keys, clicks and wheel
 * steps with optional automatic delays, the size and record counters, and the budget check that
 * refuses a press without room for its release. It also covers editing by selection (insert,
 * lengthen, delete, clear), the delay arrows' repeat, list scrolling, and the text each event gets
 * in the list. Each test builds a MacroEditor, often seeded with a MacroRecord of numbered delays,
 * drives it through its public calls and reads back the record, the selection and the first row
 * shown.
 */
#include "dialogs/macro_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "text/macro_event_text.h"

using namespace bexlan;

namespace {

// Key indices whose names the list texts confirm as LCtrl, C and A; the letters loop below also
// uses kA through kA + 9.
constexpr KeyIndex kLCtrl = 70, kC = 61, kA = 46;

// Fills the leading slots of a value-initialised KeyCombination with the given keys and leaves the
// rest zero, the form in which the editor's held keys and recorded combinations compare equal.
KeyCombination Keys(std::initializer_list<KeyIndex> keys)
{
    KeyCombination combination{};
    std::copy(keys.begin(), keys.end(), combination.begin());
    return combination;
}

// A macro of `count` delays of 1, 2, 3 ... ms, each costing 3.
MacroRecord Delays(int count)
{
    MacroRecord record;
    for (int i = 0; i < count; ++i)
        record.Append(MacroEvent::Delay(static_cast<uint16_t>(i + 1)));
    return record;
}

// Copies only the first eventCount events: the slots behind them exist in the record's array but
// are not part of the macro.
std::vector<MacroEvent> Events(const MacroEditor& editor)
{
    const MacroRecord& record = editor.Record();
    return {record.events.begin(), record.events.begin() + record.eventCount};
}

// One key typed alone: with nothing else held, the release completes the combination, so its down
// and up are both recorded.
void TypeKey(MacroEditor& editor, KeyIndex key)
{
    editor.KeyDown(key);
    editor.KeyUp();
}

// A click records a press and a release costing 3 each (sizeCounter 6) and leaves the last event,
// index 1, selected; the list text numbers events from 1.
TEST(MacroEditorRecording, LeftClickAddsPressAndReleaseListedInEnglish)
{
    MacroEditor editor;
    editor.AddMouseClick(kLeftButtonBit);
    ASSERT_EQ(Events(editor), (std::vector{MacroEvent::MouseDown(kLeftButtonBit),
                                           MacroEvent::MouseUp(kLeftButtonBit)}));
    EXPECT_EQ(editor.Record().sizeCounter, 6);
    EXPECT_EQ(editor.SelectedEvent(), 1);
    const auto& events = editor.Record().events;
    EXPECT_EQ(MacroEventText(events[0], 1, EditorEventTexts, Language::English),
              "1:\t<Press>\t<Left button>");
    EXPECT_EQ(MacroEventText(events[1], 2, EditorEventTexts, Language::English),
              "2:\t<Release>\t<Left button>");
}

// With both boxes ticked, the current delay value, 10 ms at start, follows both the press and the
// release; the cost is 5 + 3 + 3 + 3 = 14. The held combination is emptied once it is recorded.
TEST(MacroEditorRecording, BothChecksAddADelayAfterPressAndRelease)
{
    MacroEditor editor;
    editor.ToggleDelayAfterPress();
    editor.ToggleDelayAfterRelease();
    TypeKey(editor, kA);
    EXPECT_EQ(Events(editor), (std::vector{MacroEvent::KeyDown(Keys({kA})), MacroEvent::Delay(10),
                                           MacroEvent::KeyUp(Keys({kA})), MacroEvent::Delay(10)}));
    EXPECT_EQ(editor.Record().sizeCounter, 14);
    EXPECT_EQ(editor.HeldKeys(), KeyCombination{}) << "cleared once recorded";
}

// A wheel step is a single MouseDown with button bits 0, so delay-after-release has nothing to
// follow and adds nothing.
TEST(MacroEditorRecording, WheelStepHasNoRelease)
{
    MacroEditor editor;
    editor.ToggleDelayAfterRelease();
    editor.AddWheelStep(kMacroWheelDown);
    EXPECT_EQ(Events(editor), (std::vector{MacroEvent::MouseDown(0, kMacroWheelDown)}));
}

// Keys gather into one combination while any is down; only the last release records the down and
// up, each naming every key. Repeated downs of a held key do not add it twice.
TEST(MacroEditorRecording, CombinationIsCompleteWhenEveryKeyIsUp)
{
    MacroEditor editor;
    editor.KeyDown(kLCtrl);
    editor.KeyDown(kC);
    editor.KeyDown(kC); // auto-repeat of a held key adds it once
    editor.KeyDown(kC);
    editor.KeyUp();
    EXPECT_EQ(editor.EventCount(), 0) << "LCtrl is still down";
    EXPECT_EQ(editor.HeldKeys(), Keys({kLCtrl, kC}));
    editor.KeyUp();
    EXPECT_EQ(Events(editor), (std::vector{MacroEvent::KeyDown(Keys({kLCtrl, kC})),
                                           MacroEvent::KeyUp(Keys({kLCtrl, kC}))}));
    editor.KeyUp(); // a stray release
    EXPECT_EQ(editor.EventCount(), 2);
}

// Both boxes ticked: the key, the click and the wheel step give key down, key up, click down,
// click up and wheel, 5 records among 10 events, because each delay follows one of them.
TEST(MacroEditorRecording, CountsTheRecordsTheMacroTakesOnAButton)
{
    MacroEditor editor;
    editor.ToggleDelayAfterPress();
    editor.ToggleDelayAfterRelease();
    TypeKey(editor, kA);
    editor.AddMouseClick(kLeftButtonBit);
    editor.AddWheelStep(kMacroWheelUp);
    EXPECT_EQ(editor.EventCount(), 10);
    EXPECT_EQ(editor.ButtonRecords(), 5) << "delays ride on the record before them";

    // The size budget holds more than a button: 30 letters take 60 records.
    MacroEditor letters;
    // Ten different letters in turn; each typed key costs 8, so 30 use 240 of the size budget yet
    // take 60 records, more than kButtonRecords.
    for (int i = 0; i < 30; ++i)
        TypeKey(letters, static_cast<KeyIndex>(kA + i % 10));
    EXPECT_EQ(letters.EventCount(), 60);
    EXPECT_EQ(letters.ButtonRecords(), 60);
    EXPECT_GT(letters.ButtonRecords(), MacroEditor::kButtonRecords);
}

TEST(MacroEditorRecording, TwentyFirstEventScrollsIntoTheBottomRow)
{
    // 19 delays plus a press and a release make 21 events; with 20 rows shown, the list scrolls by
    // one so the new last event, index 20, sits in the bottom row and is selected.
    MacroEditor editor(Delays(19));
    editor.AddMouseClick(kRightButtonBit);
    EXPECT_EQ(editor.EventCount(), 21);
    EXPECT_EQ(editor.FirstRow(), 1);
    EXPECT_EQ(editor.SelectedEvent(), 20);
}

TEST(MacroEditorRecording, FullBudgetStopsAddsButLeavesRoomForOneDelay)
{
    // 83 delays at 3 each cost 249. A click would reach 255 and a typed key 257, so neither goes
    // in. A delay inserted at the end reaches 252 and is allowed; a second would reach 255 and is
    // refused.
    MacroEditor editor(Delays(83));
    ASSERT_EQ(editor.Record().sizeCounter, 249);
    editor.AddMouseClick(kLeftButtonBit);
    editor.AddWheelStep(kMacroWheelUp);
    editor.KeyDown(kA);
    editor.KeyUp();
    EXPECT_EQ(editor.EventCount(), 83);
    EXPECT_EQ(editor.HeldKeyCount(), 0);

    editor.SelectRow(83);
    editor.InsertDelay();
    EXPECT_EQ(editor.EventCount(), 84);
    EXPECT_EQ(editor.Record().sizeCounter, 252);
    editor.SelectRow(84);
    editor.InsertDelay();
    EXPECT_EQ(editor.EventCount(), 84);
}

// Near the end of the budget a key or a click goes in with its release or not at all: a
// macro ending with something held would keep it held on the mouse.
TEST(MacroEditorRecording, NearTheLimitAPressGoesInOnlyWithItsRelease)
{
    enum class Input { Key, Click };
    struct Case {
        int delays; // each costs 3
        bool pauseAfterPress;
        Input input;
        int added;
    };
    // Traced costs (delay 3, key down 5, key up 3, click 3 + 3): 80 delays plus a key give 248
    // (added), 81 give 251 (added), 82 give 254 (refused). With the pause after the press, 80 give
    // 251 (added) and 81 give 254 (refused). A click after 81 gives 249 (added), after 82 gives
    // 252 (refused).
    const Case cases[] = {
        {80, false, Input::Key, 2},   {81, false, Input::Key, 2},  {82, false, Input::Key, 0},
        {80, true, Input::Key, 3},    {81, true, Input::Key, 0},   {81, false, Input::Click, 2},
        {82, false, Input::Click, 0}, {82, true, Input::Click, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delays) + (c.pauseAfterPress ? " pause " : " ") +
                     (c.input == Input::Key ? "key" : "click"));
        MacroEditor editor(Delays(c.delays));
        if (c.pauseAfterPress)
            editor.ToggleDelayAfterPress();
        if (c.input == Input::Key)
            TypeKey(editor, kA);
        else
            editor.AddMouseClick(kLeftButtonBit);
        EXPECT_EQ(editor.EventCount(), c.delays + c.added);
        EXPECT_EQ(editor.HeldKeyCount(), 0) << "no combination is left on show";
        // Whatever was added, the macro never ends on a press.
        const MacroEvent last = Events(editor).back();
        EXPECT_TRUE(last.Is(MacroEventKind::MacroDelay) || last.Is(MacroEventKind::MacroKeyUp) ||
                    last.Is(MacroEventKind::MacroMouseUp));
        EXPECT_LT(editor.Record().sizeCounter, kMacroSizeBudget);
    }
}

// Past a button's 25 records the counter turns to the warning colour, and one line says why.
TEST(MacroEditorRecording, ACounterPastTheButtonSaysWhyInOneLine)
{
    // Each typed letter adds two records: 12 letters make 24, within 25, so the tone stays Lit and
    // there is no hint.
    MacroEditor editor;
    for (int i = 0; i < 12; ++i)
        TypeKey(editor, kA);
    EXPECT_EQ(editor.RecordsTone(), TextTone::Lit);
    EXPECT_EQ(editor.RecordsHint(Language::English), "");
    // A 13th letter makes 26 records.
    TypeKey(editor, kA);
    EXPECT_EQ(editor.RecordsText(Language::English), "26/25 records");
    EXPECT_EQ(editor.RecordsTone(), TextTone::Warning);
    EXPECT_EQ(editor.RecordsHint(Language::English),
              "the mouse keeps the first 25 records; the rest are kept in the library only");
    // The hint is given in each language rather than left in English.
    for (Language language : {Language::Turkish, Language::TraditionalChinese})
        EXPECT_NE(editor.RecordsHint(language), editor.RecordsHint(Language::English));
}

// Cancel and the close box ask first only when they would throw something away.
TEST(MacroEditorRecording, KnowsWhenEndingWithoutOkLosesARecording)
{
    using Step = std::function<void(MacroEditor&)>;
    struct Case {
        const char* name;
        int opened; // delays in the macro handed in
        Step step;
        bool loses;
    };
    // A key still held counts as a loss even though nothing is recorded yet. Changes to the check
    // boxes or the delay arrows do not count, and clearing an already empty macro loses nothing.
    const Case cases[] = {
        {"nothing done", 0, [](MacroEditor&) {}, false},
        {"a key typed", 0, [](MacroEditor& e) { TypeKey(e, kA); }, true},
        {"a key still held", 0, [](MacroEditor& e) { e.KeyDown(kA); }, true},
        {"a click", 3, [](MacroEditor& e) { e.AddMouseClick(kLeftButtonBit); }, true},
        {"an event deleted", 3, [](MacroEditor& e) { e.DeleteSelected(); }, true},
        {"a delay lengthened", 3,
         [](MacroEditor& e) {
             e.SelectRow(0);
             e.InsertDelay();
         },
         true},
        {"cleared when empty", 0, [](MacroEditor& e) { e.Clear(); }, false},
        {"cleared", 3, [](MacroEditor& e) { e.Clear(); }, true},
        {"only the check boxes", 3,
         [](MacroEditor& e) {
             e.ToggleDelayAfterPress();
             e.PressDelayArrow(DelayArrow::Up);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacroEditor editor(Delays(c.opened));
        c.step(editor);
        EXPECT_EQ(editor.WouldLoseRecording(), c.loses);
    }
}

TEST(MacroEditorEditing, InsertOnADelayAddsTheValueInsteadOfInserting)
{
    // The event at index 1 is a 2 ms delay; inserting there adds the 10 ms value to it, giving 12
    // ms, instead of adding an event, so the count stays 3 and the cost stays 9.
    MacroEditor editor(Delays(3)); // 1, 2, 3 ms
    editor.SelectRow(1);
    editor.InsertDelay();
    EXPECT_EQ(editor.EventCount(), 3);
    EXPECT_EQ(editor.Record().events[1], MacroEvent::Delay(12));
    EXPECT_EQ(editor.Record().sizeCounter, 9);
}

// 65530 + 10 would pass the 16-bit range; the sum is held at 65535.
TEST(MacroEditorEditing, AddingToALongDelayStopsAtTheLargestValue)
{
    MacroRecord record;
    record.Append(MacroEvent::Delay(65530));
    MacroEditor editor(record);
    editor.InsertDelay();
    EXPECT_EQ(editor.Record().events[0], MacroEvent::Delay(65535));
}

// Index 1 is the release, so the delay goes in before it. The release moves to index 2, the new
// delay stays selected at index 1, and the cost is 3 + 3 + 3 = 9.
TEST(MacroEditorEditing, InsertBeforeAnEventMovesTheRestDown)
{
    MacroEditor editor;
    editor.AddMouseClick(kMiddleButtonBit);
    editor.SelectRow(1);
    editor.InsertDelay();
    EXPECT_EQ(Events(editor),
              (std::vector{MacroEvent::MouseDown(kMiddleButtonBit), MacroEvent::Delay(10),
                           MacroEvent::MouseUp(kMiddleButtonBit)}));
    EXPECT_EQ(editor.SelectedEvent(), 1);
    EXPECT_EQ(editor.Record().sizeCounter, 9);
}

// Any row past the events selects index eventCount, the append position; there the insert appends
// and the delete has nothing to remove.
TEST(MacroEditorEditing, SelectionPastTheLastEventIsTheEndOfTheList)
{
    MacroEditor editor(Delays(2));
    editor.AddMouseClick(kLeftButtonBit); // events 0..3, no delay selected
    editor.SelectRow(15);                 // an empty row well below the list
    EXPECT_EQ(editor.SelectedEvent(), 4);
    editor.InsertDelay();
    EXPECT_EQ(editor.EventCount(), 5);
    EXPECT_EQ(editor.Record().events[4], MacroEvent::Delay(10)) << "appended, no gap";
    // The slot past the new last event is still empty, with kind 0.
    EXPECT_EQ(editor.Record().events[5].kind, 0);

    editor.SelectRow(9);
    editor.DeleteSelected();
    EXPECT_EQ(editor.EventCount(), 5) << "nothing selected to delete";
}

TEST(MacroEditorEditing, InsertedDelayStaysInView)
{
    // After the insert there are 23 events; the first row shown moves from 2 to 3 so the new
    // event, index 22, stays within the 20 visible rows.
    MacroEditor editor(Delays(20));
    editor.AddMouseClick(kLeftButtonBit); // 22 events, rows 2..21 shown
    editor.SelectRow(22);
    editor.InsertDelay();
    EXPECT_EQ(editor.SelectedEvent(), 22);
    EXPECT_EQ(editor.FirstRow(), 3);
}

// Costs 5 + 3 + 3 = 11; deleting the key down leaves 6. The later events move up one slot, the
// freed last slot is zeroed, and the selection stays on index 0.
TEST(MacroEditorEditing, DeleteSubtractsTheCostAndMovesTheSelection)
{
    MacroEditor editor;
    TypeKey(editor, kA);    // key down (5), key up (3)
    editor.AddWheelStep(1); // 3
    editor.SelectRow(0);
    editor.DeleteSelected();
    EXPECT_EQ(editor.Record().sizeCounter, 6);
    EXPECT_EQ(editor.SelectedEvent(), 0);
    EXPECT_EQ(Events(editor),
              (std::vector{MacroEvent::KeyUp(Keys({kA})), MacroEvent::MouseDown(0, 1)}));
    EXPECT_EQ(editor.Record().events[2].kind, 0) << "the vacated slot is cleared";

    editor.SelectRow(1);
    editor.DeleteSelected(); // the last event: the selection moves to the new last
    EXPECT_EQ(editor.SelectedEvent(), 0);
    editor.DeleteSelected(); // event 0 of a one-event macro
    EXPECT_EQ(editor.SelectedEvent(), 0);
    EXPECT_EQ(editor.EventCount(), 0);
    EXPECT_EQ(editor.Record().sizeCounter, 0);
}

// The key down's cost of 5 is more than the counter's 2, so the subtraction stops at 0 instead of
// wrapping.
TEST(MacroEditorEditing, DeleteNeverWrapsAMismatchedCounter)
{
    MacroRecord record;
    record.Append(MacroEvent::KeyDown(Keys({kA})));
    record.sizeCounter = 2; // a file's counter that does not match its events
    MacroEditor editor(record);
    editor.DeleteSelected();
    EXPECT_EQ(editor.Record().sizeCounter, 0);
}

// Clear resets the record, the delay value (to 8), the check boxes, the held keys, any held arrow,
// the scroll, the selection and the hover.
TEST(MacroEditorEditing, ClearEmptiesAndSetsEightMilliseconds)
{
    MacroEditor editor(Delays(30));
    editor.ToggleDelayAfterPress();
    editor.KeyDown(kA);
    editor.PressDelayArrow(DelayArrow::Up);
    editor.Clear();
    EXPECT_EQ(editor.Record(), MacroRecord{});
    EXPECT_EQ(editor.DelayValue(), 8);
    EXPECT_EQ(editor.DelayAfterPress(), DelayCheck::Off);
    EXPECT_EQ(editor.HeldKeyCount(), 0);
    EXPECT_EQ(editor.HeldKeys(), KeyCombination{});
    EXPECT_EQ(editor.DelayTimerTick(), DelayTimer::Stop) << "no arrow held";
    EXPECT_EQ(editor.FirstRow(), 0);
    EXPECT_EQ(editor.SelectedEvent(), 0);
    EXPECT_EQ(editor.HoverRow(), -1);
}

TEST(MacroEditorEditing, OutOfRangeEventCountIsClampedToTheSlots)
{
    // An eventCount of 300 from a record is read as kMacroEventSlots. With every slot taken,
    // neither a click nor an inserted delay adds anything.
    MacroRecord record = Delays(2);
    record.eventCount = 300;
    MacroEditor editor(record);
    EXPECT_EQ(editor.EventCount(), kMacroEventSlots);
    editor.AddMouseClick(kLeftButtonBit);
    editor.SelectRow(400);
    editor.InsertDelay();
    EXPECT_EQ(editor.EventCount(), kMacroEventSlots);
}

// Pressing an arrow steps once at once (10 to 11), and each timer tick steps again until the
// release; the next tick then returns Stop. Going down from 12 for 20 ticks would pass below 1 and
// stops at 1; 1100 ticks up stop at 999.
TEST(MacroEditorDelayArrows, StepAtOnceThenEveryTickWithinOneTo999)
{
    MacroEditor editor;
    editor.PressDelayArrow(DelayArrow::Up);
    EXPECT_EQ(editor.DelayValue(), 11);
    EXPECT_EQ(editor.DelayTimerTick(), DelayTimer::Continue);
    EXPECT_EQ(editor.DelayValue(), 12);
    editor.ReleaseDelayArrow();
    EXPECT_EQ(editor.DelayTimerTick(), DelayTimer::Stop);
    EXPECT_EQ(editor.DelayValue(), 12);

    editor.PressDelayArrow(DelayArrow::Down);
    for (int tick = 0; tick < 20; ++tick)
        editor.DelayTimerTick();
    EXPECT_EQ(editor.DelayValue(), 1);

    editor.PressDelayArrow(DelayArrow::Up);
    for (int tick = 0; tick < 1100; ++tick)
        editor.DelayTimerTick();
    EXPECT_EQ(editor.DelayValue(), 999);
}

// With 22 events and 20 rows, a positive delta scrolls up and a negative one down, and the call
// returns whether the first row moved. Scrolling down stops at first row 2, where the last event
// is in the bottom row.
TEST(MacroEditorList, WheelScrollsOnlyWhileRowsRemain)
{
    MacroEditor editor(Delays(22));
    EXPECT_FALSE(editor.ScrollList(+120));
    EXPECT_TRUE(editor.ScrollList(-120));
    EXPECT_TRUE(editor.ScrollList(-120));
    EXPECT_FALSE(editor.ScrollList(-120)) << "the last event is in the bottom row";
    EXPECT_EQ(editor.FirstRow(), 2);
    EXPECT_TRUE(editor.ScrollList(+120));
    EXPECT_EQ(editor.FirstRow(), 1);
}

// Each event is shown as number, tab, then its action and subject in the chosen language; the
// wheel steps read as a mouse action.
TEST(MacroEventText, ListsEveryKindInTheEditorsWords)
{
    struct Row {
        MacroEvent event;
        Language language;
        std::string expected;
    };
    const Row rows[] = {
        {MacroEvent::MouseDown(0, kMacroWheelUp), Language::English, "3:\t<Mouse>\t<Wheel up>"},
        {MacroEvent::MouseDown(0, kMacroWheelDown), Language::English, "3:\t<Mouse>\t<Wheel down>"},
        {MacroEvent::MouseDown(kForwardButtonBit), Language::English,
         "3:\t<Press>\t<Forward button>"},
        {MacroEvent::MouseUp(kBackButtonBit), Language::Turkish, "3:\t<Bırak>\t<Geri düğmesi>"},
        {MacroEvent::Delay(250), Language::English, "3:\t<Delay>\t<250 ms>"},
        {MacroEvent::KeyUp(Keys({kLCtrl, kC})), Language::English, "3:\t<Release>\t<LCtrl+C>"},
        {MacroEvent::DpiStep(1), Language::English, "3:\t<#7>"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MacroEventText(row.event, 3, EditorEventTexts, row.language), row.expected);
    // The chooser's text table gives the same Turkish text for a back-button release as the
    // editor's.
    EXPECT_EQ(MacroEventText(MacroEvent::MouseUp(kBackButtonBit), 3, ChooserEventTexts,
                             Language::Turkish),
              "3:\t<Bırak>\t<Geri düğmesi>");
    // HeldKeysText labels the combination still being held, which is not yet an event.
    EXPECT_EQ(HeldKeysText(Keys({kLCtrl}), Language::English), "<Held down>\tLCtrl");
}

} // namespace
