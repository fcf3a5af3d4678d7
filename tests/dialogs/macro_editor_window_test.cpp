// The macro editor as its window drives it: what each click, move, wheel message and timer
// tick does, what the window is told to draw again and what it shows.
#include "dialogs/macro_editor.h"

#include <gtest/gtest.h>

#include "support/dialog_answer.h"
#include "text/macro_event_text.h"

using namespace bexlan;

namespace {

// Key index shown as A in the held-keys row.
constexpr KeyIndex kA = 46;
// Region indices of the list and the delay field, the regions most answers ask to repaint.
constexpr int kList = RegionIndex(EditorRegion::EventList);
constexpr int kDelayField = RegionIndex(EditorRegion::DelayField);

// A macro of `count` delays of 1, 2, 3 ... ms.
MacroRecord Delays(int count)
{
    MacroRecord record;
    for (int i = 0; i < count; ++i)
        record.Append(MacroEvent::Delay(static_cast<uint16_t>(i + 1)));
    return record;
}

// A point on list row `row`, counted from the list's top.
Point OnRow(int row)
{
    // x 300 lies within the list; the 5-pixel offset keeps the point inside the row instead of on
    // its top edge.
    return {300, kListTop + row * kListRowHeight + 5};
}

// The last event as the list shows it, numbered from 1 by eventCount; empty for an empty macro.
std::string LastEventText(const MacroEditor& editor)
{
    const MacroRecord& record = editor.Record();
    if (record.eventCount == 0)
        return "";
    return MacroEventText(record.events[static_cast<size_t>(record.eventCount - 1)],
                          record.eventCount, EditorEventTexts, Language::English);
}

// Each case starts from three delays with the first selected, releases on one region, and checks
// the answer and the resulting macro. Edits repaint the list and the control, the check box and
// the field repaint only themselves, and clear asks for the whole window. The close box, cancel
// and OK act with nothing to repaint, and no region gives an empty answer.
TEST(MacroEditorWindow, EachReleaseActsAndNamesWhatToDrawAgain)
{
    struct Case {
        EditorRegion region;
        Answer answer;
        int events;       // from three delays, the first selected
        std::string last; // the last event afterwards, as the list shows it
    };
    // Insert on the selected first delay lengthens it, so the count stays 3. Delete removes it,
    // leaving two events with the 3 ms delay last. A mouse button adds a press and a release (5
    // events), a wheel step one event (4), and the up arrow's step happens on the press, not here.
    const Case cases[] = {
        // Nothing under the pointer in the list: the click selects the first row.
        {EditorRegion::EventList, Repaint({kList}), 3, "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::DelayField, Repaint({kDelayField}), 3, "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::DelayAfterPressCheck,
         Repaint({RegionIndex(EditorRegion::DelayAfterPressCheck)}), 3, "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::InsertDelayButton,
         Repaint({kList, RegionIndex(EditorRegion::InsertDelayButton)}), 3, "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::DeleteButton, Repaint({kList, RegionIndex(EditorRegion::DeleteButton)}), 2,
         "2:\t<Delay>\t<3 ms>"},
        {EditorRegion::ClearButton,
         Repaint({kList, RegionIndex(EditorRegion::ClearButton)}, RepaintScope::Whole), 0, ""},
        {EditorRegion::LeftButton, Repaint({kList, RegionIndex(EditorRegion::LeftButton)}), 5,
         "5:\t<Release>\t<Left button>"},
        {EditorRegion::RightButton, Repaint({kList, RegionIndex(EditorRegion::RightButton)}), 5,
         "5:\t<Release>\t<Right button>"},
        {EditorRegion::MiddleButton, Repaint({kList, RegionIndex(EditorRegion::MiddleButton)}), 5,
         "5:\t<Release>\t<Middle button>"},
        {EditorRegion::ButtonFive, Repaint({kList, RegionIndex(EditorRegion::ButtonFive)}), 5,
         "5:\t<Release>\t<Back button>"},
        {EditorRegion::ButtonFour, Repaint({kList, RegionIndex(EditorRegion::ButtonFour)}), 5,
         "5:\t<Release>\t<Forward button>"},
        {EditorRegion::WheelUp, Repaint({kList, RegionIndex(EditorRegion::WheelUp)}), 4,
         "4:\t<Mouse>\t<Wheel up>"},
        {EditorRegion::WheelDown, Repaint({kList, RegionIndex(EditorRegion::WheelDown)}), 4,
         "4:\t<Mouse>\t<Wheel down>"},
        {EditorRegion::DelayUpArrow, Repaint({RegionIndex(EditorRegion::DelayUpArrow)}), 3,
         "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::MinimiseBox,
         Acts(WindowAction::Minimise, {RegionIndex(EditorRegion::MinimiseBox)}), 3,
         "3:\t<Delay>\t<3 ms>"},
        // The window goes: nothing is drawn again.
        {EditorRegion::CloseBox, Acts(WindowAction::Reject), 3, "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::Cancel, Acts(WindowAction::Reject), 3, "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::Ok, Acts(WindowAction::Accept), 3, "3:\t<Delay>\t<3 ms>"},
        {EditorRegion::None, Answer{}, 3, "3:\t<Delay>\t<3 ms>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RegionIndex(c.region));
        // A fresh editor for each case, so no case sees another's edits.
        MacroEditor editor(Delays(3));
        // Of turns the response into an Answer so the table's expected values compare with ==.
        EXPECT_EQ(Of(editor.Release(c.region)), c.answer);
        EXPECT_EQ(editor.EventCount(), c.events);
        EXPECT_EQ(LastEventText(editor), c.last);
    }
}

TEST(MacroEditorWindow, ReleaseOnTheListSelectsTheRowUnderThePointer)
{
    // PointerAt tracks the hovered row and repaints the list only when that row changes; a release
    // on the list then selects the hovered row.
    MacroEditor editor(Delays(25));
    EXPECT_EQ(Of(editor.PointerAt(EditorRegion::EventList, OnRow(2))), Repaint({kList}));
    EXPECT_EQ(editor.HoverRow(), 2);
    EXPECT_EQ(Of(editor.PointerAt(EditorRegion::EventList, OnRow(2))), Answer{})
        << "the same row: nothing to draw";
    editor.Release(EditorRegion::EventList);
    EXPECT_EQ(editor.SelectedEvent(), 2);

    // Rows count from the first row shown.
    editor.Wheel(EditorRegion::EventList, -120);
    editor.PointerAt(EditorRegion::EventList, OnRow(0));
    EXPECT_EQ(editor.HoverRow(), 1);
    // Moving off the list clears the hover to -1 and repaints the list once more.
    EXPECT_EQ(Of(editor.PointerAt(EditorRegion::DeleteButton, {50, 320})), Repaint({kList}));
    EXPECT_EQ(editor.HoverRow(), -1) << "off the list, no row is hovered";
}

TEST(MacroEditorWindow, DelayArrowsStepOnPressAndRepeatUntilTheRelease)
{
    struct Case {
        EditorRegion pressed;
        Answer answer;
        int delay;
    };
    // An arrow steps on the press and asks for the repeat timer to start; a press elsewhere does
    // nothing.
    const Case cases[] = {
        {EditorRegion::DelayUpArrow, {{kDelayField}, RepaintScope::Listed, RepeatTimer::Start}, 11},
        {EditorRegion::DelayDownArrow,
         {{kDelayField}, RepaintScope::Listed, RepeatTimer::Start},
         9},
        {EditorRegion::DelayField, Answer{}, 10},
        {EditorRegion::Ok, Answer{}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RegionIndex(c.pressed));
        MacroEditor editor;
        EXPECT_EQ(Of(editor.Press(c.pressed)), c.answer);
        EXPECT_EQ(editor.DelayValue(), c.delay);
    }

    MacroEditor editor;
    editor.Press(EditorRegion::DelayUpArrow);
    // Each repeat tick steps again (11 to 12) and repaints the field, keeping the timer running.
    EXPECT_EQ(Of(editor.RepeatTick()), Repaint({kDelayField}));
    EXPECT_EQ(editor.DelayValue(), 12);
    // A release anywhere ends the repeat at the next tick.
    editor.Release(EditorRegion::None);
    // The tick after the release stops the timer, repaints nothing and leaves the value at 12.
    EXPECT_EQ(Of(editor.RepeatTick()),
              (Answer{{}, RepaintScope::Listed, RepeatTimer::Stop, WindowAction::Stay}));
    EXPECT_EQ(editor.DelayValue(), 12);
}

TEST(MacroEditorWindow, WheelScrollsOnlyTheListUnderThePointer)
{
    // A wheel message over any other region is ignored. Over the list it scrolls until the last
    // event reaches the bottom row, after which it answers nothing.
    MacroEditor editor(Delays(22));
    EXPECT_EQ(Of(editor.Wheel(EditorRegion::ClearButton, -120)), Answer{});
    EXPECT_EQ(Of(editor.Wheel(EditorRegion::EventList, -120)), Repaint({kList}));
    EXPECT_EQ(Of(editor.Wheel(EditorRegion::EventList, -120)), Repaint({kList}));
    EXPECT_EQ(Of(editor.Wheel(EditorRegion::EventList, -120)), Answer{}) << "at the end";
    EXPECT_EQ(editor.FirstRow(), 2);
}

TEST(MacroEditorWindow, EveryRelayedKeyDrawsTheListAgain)
{
    MacroEditor editor;
    // Key messages repaint the list every time, even a release with no key held, which records
    // nothing.
    EXPECT_EQ(Of(editor.KeyDown(kA)), Repaint({kList}));
    EXPECT_EQ(Of(editor.KeyUp()), Repaint({kList}));
    EXPECT_EQ(Of(editor.KeyUp()), Repaint({kList})) << "a stray release";
    EXPECT_EQ(editor.EventCount(), 2);
}

TEST(MacroEditorWindow, ListShowsTwentyEventsLitWhenSelectedOrHoveredThenTheHeldKeys)
{
    // Twenty event rows plus one held-keys row. Scrolled by one, screen row 0 is event index 1,
    // shown as "2:". The selected index 3 appears in screen row 2, and the hovered screen row 4
    // (index 5) is lit as well; the other rows are dim. The held A forms row 20.
    MacroEditor editor(Delays(25));
    editor.Wheel(EditorRegion::EventList, -120); // events 2..21 shown
    editor.SelectRow(3);
    editor.PointerAt(EditorRegion::EventList, OnRow(4)); // event 5
    editor.KeyDown(kA);
    const std::vector<ListedRow> rows = editor.ListRows(Language::English);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0], (ListedRow{0, "2:\t<Delay>\t<2 ms>", TextTone::Dim}));
    EXPECT_EQ(rows[2], (ListedRow{2, "4:\t<Delay>\t<4 ms>", TextTone::Lit}));
    EXPECT_EQ(rows[4], (ListedRow{4, "6:\t<Delay>\t<6 ms>", TextTone::Lit}));
    EXPECT_EQ(rows[19], (ListedRow{19, "21:\t<Delay>\t<21 ms>", TextTone::Dim}));
    EXPECT_EQ(rows[20], (ListedRow{20, "<Held down>\tA", TextTone::Lit}));
}

TEST(MacroEditorWindow, CountersAndDelayAsShown)
{
    struct Case {
        int letters;
        std::string size;
        std::string records;
        TextTone tone;
    };
    // A letter is a key down (5) and a key up (3): two records of a button's 25.
    const Case cases[] = {
        {0, "0/254", "0/25 records", TextTone::Lit},
        {12, "96/254", "24/25 records", TextTone::Lit},
        {13, "104/254", "26/25 records", TextTone::Warning},
    };
    // 13 letters cost 13 × 8 = 104 of 254 and take 26 records, past 25, which turns the records
    // text to the warning tone; the delay text shows the starting 10 ms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        MacroEditor editor;
        for (int i = 0; i < c.letters; ++i) {
            editor.KeyDown(kA);
            editor.KeyUp();
        }
        EXPECT_EQ(editor.SizeText(), c.size);
        EXPECT_EQ(editor.RecordsText(Language::English), c.records);
        EXPECT_EQ(editor.RecordsTone(), c.tone);
        EXPECT_EQ(editor.DelayText(), "10 ms");
    }
}

TEST(MacroEditorWindow, LooksAndLabelsOfTheControls)
{
    MacroEditor editor;
    // Ticks the after-release box so that On can be told apart from Hot.
    editor.Release(EditorRegion::DelayAfterReleaseCheck);
    struct Case {
        EditorRegion region;
        EditorRegion hot;
        SkinLook look;
    };
    const Case looks[] = {
        {EditorRegion::DelayAfterPressCheck, EditorRegion::None, SkinLook::Normal},
        {EditorRegion::DelayAfterPressCheck, EditorRegion::DelayAfterPressCheck, SkinLook::Hot},
        {EditorRegion::DelayAfterReleaseCheck, EditorRegion::None, SkinLook::On},
        // A ticked box stays ticked under the pointer.
        {EditorRegion::DelayAfterReleaseCheck, EditorRegion::DelayAfterReleaseCheck, SkinLook::On},
        {EditorRegion::ClearButton, EditorRegion::ClearButton, SkinLook::Hot},
        {EditorRegion::Ok, EditorRegion::Cancel, SkinLook::Normal},
    };
    // Look gives Hot to the region under the pointer, On to a ticked box whether hot or not, and
    // Normal otherwise, including OK while cancel is hot.
    for (const Case& c : looks)
        EXPECT_EQ(editor.Look(c.region, c.hot), c.look) << RegionIndex(c.region);

    // Every check box and button has a label; of the pressed-look regions only OK and cancel.
    const struct {
        EditorRegion region;
        LabelStyle english;
        LabelStyle turkish;
    } styles[] = {
        {EditorRegion::DelayAfterPressCheck, LabelStyle::BesideBox, LabelStyle::BesideBox},
        {EditorRegion::DelayAfterReleaseCheck, LabelStyle::BesideBox, LabelStyle::BesideBox},
        {EditorRegion::InsertDelayButton, LabelStyle::OnButton, LabelStyle::OnButton},
        {EditorRegion::DeleteButton, LabelStyle::OnButton, LabelStyle::OnButton},
        {EditorRegion::ClearButton, LabelStyle::OnButton, LabelStyle::OnButton},
        // The long English names of the mouse buttons take two lines.
        {EditorRegion::LeftButton, LabelStyle::OnButtonWrapped, LabelStyle::OnButton},
        {EditorRegion::RightButton, LabelStyle::OnButtonWrapped, LabelStyle::OnButton},
        {EditorRegion::MiddleButton, LabelStyle::OnButtonWrapped, LabelStyle::OnButton},
        {EditorRegion::ButtonFive, LabelStyle::OnButtonWrapped, LabelStyle::OnButton},
        {EditorRegion::ButtonFour, LabelStyle::OnButtonWrapped, LabelStyle::OnButton},
        {EditorRegion::WheelUp, LabelStyle::OnButton, LabelStyle::OnButton},
        {EditorRegion::WheelDown, LabelStyle::OnButton, LabelStyle::OnButton},
        {EditorRegion::Ok, LabelStyle::OnPressButton, LabelStyle::OnPressButton},
        {EditorRegion::Cancel, LabelStyle::OnPressButton, LabelStyle::OnPressButton},
    };
    // English with OK under the pointer and Turkish with nothing hot; both list the fourteen
    // labelled regions in the table's order.
    const std::vector<RegionLabel> english = editor.Labels(Language::English, EditorRegion::Ok);
    const std::vector<RegionLabel> turkish = editor.Labels(Language::Turkish, EditorRegion::None);
    ASSERT_EQ(english.size(), std::size(styles));
    ASSERT_EQ(turkish.size(), std::size(styles));
    for (size_t i = 0; i < std::size(styles); ++i) {
        SCOPED_TRACE(RegionIndex(styles[i].region));
        EXPECT_EQ(english[i].region, RegionIndex(styles[i].region));
        EXPECT_EQ(english[i].style, styles[i].english);
        EXPECT_EQ(turkish[i].style, styles[i].turkish);
        EXPECT_FALSE(english[i].text.empty());
        // Each label carries the look Look gives its region with OK under the pointer.
        EXPECT_EQ(english[i].look, editor.Look(styles[i].region, EditorRegion::Ok));
    }
    // Cancel, listed last, is Normal; OK, just before it, is Hot.
    EXPECT_EQ(english.back().look, SkinLook::Normal);
    EXPECT_EQ(english[english.size() - 2].look, SkinLook::Hot) << "OK under the pointer";
}

TEST(MacroEditorWindow, ControlsByRegion)
{
    // The list, the field and no region are areas, the delay boxes are check boxes, the insert and
    // wheel controls are buttons, and the delay arrows, minimise box and cancel are press buttons.
    const std::pair<EditorRegion, EditorControl> cases[] = {
        {EditorRegion::EventList, EditorControl::Area},
        {EditorRegion::DelayField, EditorControl::Area},
        {EditorRegion::DelayAfterReleaseCheck, EditorControl::CheckBox},
        {EditorRegion::InsertDelayButton, EditorControl::Button},
        {EditorRegion::WheelDown, EditorControl::Button},
        {EditorRegion::DelayUpArrow, EditorControl::PressButton},
        {EditorRegion::MinimiseBox, EditorControl::PressButton},
        {EditorRegion::Cancel, EditorControl::PressButton},
        {EditorRegion::None, EditorControl::Area},
    };
    for (const auto& [region, control] : cases)
        EXPECT_EQ(EditorControlOf(region), control) << RegionIndex(region);
}

// Rows are 12 pixels high from y 112: row 1 spans 124-136 and row 20 spans 352-364. Only row 0,
// which shares the counters' height, ends at x 475, left of the counters at 480.
TEST(MacroEditorWindow, TheTopRowStopsShortOfTheCounters)
{
    // The list spans x 255-640; the counters start at x 480 on y 114-126.
    EXPECT_EQ(EditorListTextRect(0), (Rect{255, 112, 475, 124}));
    EXPECT_EQ(EditorListTextRect(1), (Rect{255, 124, 640, 136}));
    EXPECT_EQ(EditorListTextRect(20), (Rect{255, 352, 640, 364}));
}

} // namespace
