/*
 * Tests MacroChooser, which lists a library's macros, previews the chosen macro's events, and
 * turns pointer, wheel, arrow and button releases into answers naming the regions to repaint. The
 * choice moves with ChooseNext and ChoosePrevious or by clicking a hovered row. The first visible
 * macro row follows the choice so it stays in view, and each new choice shows its preview from the
 * first event. An empty library offers no OK. GrowingDelaysMacro libraries give macro n as many
 * events as its number, as the tests' own comments rely on.
 */
#include "dialogs/macro_chooser.h"
#include "support/macro_libraries.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/dialog_answer.h"
#include "text/macro_event_text.h"

using namespace bexlan;

namespace {

// The chooser opens on slot 0 with its events as the preview. An empty name falls back to "Macro"
// and the number counted from 1. Names past the list are empty, and the headers count from 1.
TEST(MacroChooser, OpensOnSlotZero)
{
    auto library = MakeLibrary(3, GrowingDelaysMacro, MacroNames::Unnamed);
    library->MacroNames = {"first", "", "third"};
    MacroChooser chooser(*library);
    EXPECT_EQ(chooser.ChosenMacro(), 0);
    EXPECT_EQ(chooser.Preview(), library->MacroSlots[0]);
    EXPECT_EQ(chooser.ListedMacroRows(), 3);
    EXPECT_EQ(chooser.Name(0), "first");
    EXPECT_EQ(chooser.Name(1), "Macro 2") << "an unnamed macro shows as in the main list";
    EXPECT_EQ(chooser.Name(3), "") << "past the list";
    EXPECT_EQ(chooser.MacroListHeader(Language::English), "Macro List 1/3");
    EXPECT_EQ(chooser.PreviewHeader(Language::English), "Events 1");
}

// With 30 macros, 25 moves down put the choice in the bottom row, so FirstMacroRow is 25 minus
// kVisibleRows plus 1. Ten more stop at 29. Twenty moves up reach 9, above the first row, so the
// first row moves up to 9.
TEST(MacroChooser, DownTwentyFiveTimesPutsMacro26InTheBottomRow)
{
    auto library = MakeLibrary(30, GrowingDelaysMacro, MacroNames::Unnamed);
    MacroChooser chooser(*library);
    for (int i = 0; i < 25; ++i)
        chooser.ChooseNext();
    EXPECT_EQ(chooser.ChosenMacro(), 25);
    EXPECT_EQ(chooser.FirstMacroRow() + MacroChooser::kVisibleRows - 1, 25);
    EXPECT_EQ(chooser.Preview(), library->MacroSlots[25]);
    for (int i = 0; i < 10; ++i)
        chooser.ChooseNext();
    EXPECT_EQ(chooser.ChosenMacro(), 29) << "stops at the last macro";
    for (int i = 0; i < 20; ++i)
        chooser.ChoosePrevious();
    EXPECT_EQ(chooser.ChosenMacro(), 9);
    EXPECT_EQ(chooser.FirstMacroRow(), 9) << "the first row follows the choice up";
}

// With nothing to choose the chooser says so and offers no OK, so no button is ever set to
// an empty macro; cancel still ends it.
TEST(MacroChooser, EmptyLibrarySaysSoAndOffersNoOk)
{
    // A default library holds no macros. Moving, hovering and clicking leave the choice at 0, and
    // HasChoice is false.
    MacroLibrary library;
    MacroChooser chooser(library);
    chooser.ChooseNext();
    chooser.ChoosePrevious();
    chooser.HoverMacroRow(0);
    chooser.ClickMacroList();
    EXPECT_EQ(chooser.ChosenMacro(), 0);
    EXPECT_EQ(chooser.ListedMacroRows(), 0);
    EXPECT_FALSE(chooser.HasChoice());
    EXPECT_EQ(chooser.MacroListHeader(Language::English), "Macro List 0/0");
    EXPECT_EQ(chooser.PreviewRows(Language::English),
              (std::vector<ListedRow>{
                  {0, "There is no macro to choose yet.", TextTone::Lit},
                  {1, "Record one with \"Edit\" on the advanced page first.", TextTone::Dim}}));

    // OK only stays and gets no label, while Cancel still rejects. With one macro, OK accepts.
    EXPECT_EQ(chooser.Release(ChooserRegion::Ok).action, WindowAction::Stay);
    for (const RegionLabel& label : chooser.Labels(Language::English, ChooserRegion::Ok))
        EXPECT_NE(label.region, RegionIndex(ChooserRegion::Ok)) << label.text;
    EXPECT_EQ(chooser.Release(ChooserRegion::Cancel).action, WindowAction::Reject);

    auto one = MakeLibrary(1, GrowingDelaysMacro, MacroNames::Unnamed);
    MacroChooser offered(*one);
    EXPECT_EQ(offered.Release(ChooserRegion::Ok).action, WindowAction::Accept);
}

// A click takes the hovered row only when that row holds a macro. Row 2 of three is chosen; row 7
// lies past the library, so the choice stays at 2. ResetHover clears the earlier hover before each
// move.
TEST(MacroChooser, ClickBelowTheLastMacroKeepsTheChoice)
{
    auto library = MakeLibrary(3, GrowingDelaysMacro, MacroNames::Unnamed);
    MacroChooser chooser(*library);
    chooser.ResetHover();
    chooser.HoverMacroRow(2);
    chooser.ClickMacroList();
    EXPECT_EQ(chooser.ChosenMacro(), 2);
    chooser.ResetHover();
    chooser.HoverMacroRow(7);
    chooser.ClickMacroList();
    EXPECT_EQ(chooser.ChosenMacro(), 2);
}

// With 23 macros, two notches down reach the end and a third is refused, while a notch up still
// moves. The preview of macro 22 scrolls once and then stops.
TEST(MacroChooser, WheelScrollsEachListOnlyWhileRowsRemainBelow)
{
    auto library = MakeLibrary(23, GrowingDelaysMacro, MacroNames::Unnamed);
    MacroChooser chooser(*library);
    EXPECT_TRUE(chooser.ScrollMacroList(-120));
    EXPECT_TRUE(chooser.ScrollMacroList(-120));
    EXPECT_FALSE(chooser.ScrollMacroList(-120));
    EXPECT_TRUE(chooser.ScrollMacroList(+120));

    for (int i = 0; i < 21; ++i)
        chooser.ChooseNext(); // macro 22 holds 22 events
    EXPECT_TRUE(chooser.ScrollPreview(-120));
    EXPECT_FALSE(chooser.ScrollPreview(-120));
    EXPECT_EQ(chooser.ListedEventRows(), 21);
    // ChoosePrevious brings the new choice's preview back to its first event even though the old
    // one was scrolled.
    chooser.ChoosePrevious();
    EXPECT_EQ(chooser.FirstEventRow(), 0) << "a new choice shows its first event";
}

// The event at index 1 lies past eventCount 1, so the preview lists one row and never shows it.
TEST(MacroChooser, PreviewEndsAtTheEventCount)
{
    auto library = MakeLibrary(1, GrowingDelaysMacro, MacroNames::Unnamed);
    library->MacroSlots[0].events[1] = MacroEvent::Delay(5); // left over past the count
    MacroChooser chooser(*library);
    EXPECT_EQ(chooser.ListedEventRows(), 1);
    EXPECT_EQ(MacroEventText(chooser.Preview().events[0], 1, ChooserEventTexts, Language::English),
              "1:\t<Delay>\t<1 ms>");
}

constexpr int kMacroList = RegionIndex(ChooserRegion::MacroList);
constexpr int kPreview = RegionIndex(ChooserRegion::EventPreview);

// A point on row `row` of a list, counted from its top.
Point OnRow(int row)
{
    // A fixed x of 50 and a y 5 pixels below the row's top keep the point inside that row of
    // either list, both measured from kListTop.
    return {50, kListTop + row * kListRowHeight + 5};
}

// All steps share one chooser, so each answer depends on the step before. Row 3 hovers macro 3 and
// repaints the list, and the same row again repaints nothing. Row 9, past five macros, falls back
// to the chosen macro 0. Preview row 0 hovers event 0. Moving onto OK clears the event hover to -1
// and repaints the preview.
TEST(MacroChooserWindow, PointerLightsTheRowsUnderItAndDrawsOnlyWhatChanged)
{
    auto library = MakeLibrary(5, GrowingDelaysMacro, MacroNames::Unnamed);
    MacroChooser chooser(*library);
    struct Step {
        ChooserRegion region;
        int row;
        Answer answer;
        int hoverMacro;
        int hoverEvent;
    };
    const Step steps[] = {
        {ChooserRegion::MacroList, 3, Repaint({kMacroList}), 3, -1},
        {ChooserRegion::MacroList, 3, Answer{}, 3, -1},
        // Rows past the library keep the chosen macro lit.
        {ChooserRegion::MacroList, 9, Repaint({kMacroList}), 0, -1},
        {ChooserRegion::EventPreview, 0, Repaint({kPreview}), 0, 0},
        {ChooserRegion::Ok, 0, Repaint({kPreview}), 0, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(RegionIndex(step.region));
        EXPECT_EQ(Of(chooser.PointerAt(step.region, OnRow(step.row))), step.answer);
        EXPECT_EQ(chooser.HoverMacro(), step.hoverMacro);
        EXPECT_EQ(chooser.HoverEvent(), step.hoverEvent);
    }
}

// Each case uses a fresh chooser, hovers a macro row, then releases a region. Releasing the list
// over row 2 chooses it and repaints the whole window. Over the already chosen row 0, only the
// list repaints. The header and the minimise box repaint themselves. Close and Cancel reject, and
// OK accepts.
TEST(MacroChooserWindow, EachReleaseActsAndNamesWhatToDrawAgain)
{
    struct Case {
        ChooserRegion region;
        int hoverRow; // of the macro list, before the release
        Answer answer;
        int chosen;
    };
    const Case cases[] = {
        {ChooserRegion::MacroList, 2, Repaint({kMacroList}, RepaintScope::Whole), 2},
        // The chosen macro again: nothing changes but the list's own region.
        {ChooserRegion::MacroList, 0, Repaint({kMacroList}), 0},
        {ChooserRegion::PreviewHeader, 2, Repaint({RegionIndex(ChooserRegion::PreviewHeader)}), 0},
        {ChooserRegion::MinimiseBox, 2, Repaint({RegionIndex(ChooserRegion::MinimiseBox)}), 0},
        {ChooserRegion::CloseBox, 2, Acts(WindowAction::Reject), 0},
        {ChooserRegion::Cancel, 2, Acts(WindowAction::Reject), 0},
        {ChooserRegion::Ok, 2, Acts(WindowAction::Accept), 0},
        {ChooserRegion::None, 2, Answer{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RegionIndex(c.region));
        auto library = MakeLibrary(5, GrowingDelaysMacro, MacroNames::Unnamed);
        MacroChooser chooser(*library);
        chooser.PointerAt(ChooserRegion::MacroList, OnRow(c.hoverRow));
        EXPECT_EQ(Of(chooser.Release(c.region)), c.answer);
        EXPECT_EQ(chooser.ChosenMacro(), c.chosen);
    }
}

// After choosing macro 2, which has two events, the wheel scrolls the list but not the preview,
// and OK takes nothing, leaving FirstMacroRow at 1. Twenty more moves reach macro 22, whose 22
// events overflow, so the preview then scrolls.
TEST(MacroChooserWindow, WheelScrollsTheListUnderThePointer)
{
    auto library = MakeLibrary(23, GrowingDelaysMacro, MacroNames::Unnamed);
    MacroChooser chooser(*library);
    chooser.ChooseNext(); // macro 2 holds 2 events
    EXPECT_EQ(Of(chooser.Wheel(ChooserRegion::MacroList, -120)), Repaint({kMacroList}));
    EXPECT_EQ(Of(chooser.Wheel(ChooserRegion::EventPreview, -120)), Answer{}) << "two events fit";
    EXPECT_EQ(Of(chooser.Wheel(ChooserRegion::Ok, -120)), Answer{});
    EXPECT_EQ(chooser.FirstMacroRow(), 1);

    for (int i = 0; i < 20; ++i)
        chooser.ChooseNext();
    EXPECT_EQ(Of(chooser.Wheel(ChooserRegion::EventPreview, -120)), Repaint({kPreview}));
}

// Starting from index 1, a single Down or Up release moves the choice once and asks for a whole
// repaint naming no regions. An auto-repeat release returns no response and leaves the choice
// alone.
TEST(MacroChooserWindow, ArrowReleasesMoveTheChoiceOnceWhileHeld)
{
    struct Case {
        ArrowKey key;
        ArrowRelease release;
        bool taken;
        int chosen; // from macro 1
    };
    const Case cases[] = {
        {ArrowKey::Down, ArrowRelease::Single, true, 2},
        {ArrowKey::Up, ArrowRelease::Single, true, 0},
        // The releases of an auto-repeat are the window's to handle.
        {ArrowKey::Down, ArrowRelease::AutoRepeat, false, 1},
        {ArrowKey::Up, ArrowRelease::AutoRepeat, false, 1},
    };
    for (const Case& c : cases) {
        auto library = MakeLibrary(5, GrowingDelaysMacro, MacroNames::Unnamed);
        MacroChooser chooser(*library);
        chooser.ChooseNext();
        const std::optional<DialogResponse> response = chooser.ArrowReleased(c.key, c.release);
        ASSERT_EQ(response.has_value(), c.taken);
        if (response) {
            EXPECT_EQ(Of(*response), Repaint({}, RepaintScope::Whole));
        }
        EXPECT_EQ(chooser.ChosenMacro(), c.chosen);
    }
}

// The chosen macro (index 1) and the hovered row 2 are lit, while row 0 is dim. In the preview
// only the hovered event is lit. Rows number events from 1 and show macro 2's 2 ms delays.
TEST(MacroChooserWindow, RowsAreLitWhenChosenOrUnderThePointer)
{
    auto library = MakeLibrary(3, GrowingDelaysMacro, MacroNames::Unnamed);
    library->MacroNames = {"first", "", "third"};
    MacroChooser chooser(*library);
    chooser.ChooseNext();
    chooser.PointerAt(ChooserRegion::MacroList, OnRow(2));
    EXPECT_EQ(chooser.MacroRows(), (std::vector<ListedRow>{{0, "first", TextTone::Dim},
                                                           {1, "Macro 2", TextTone::Lit},
                                                           {2, "third", TextTone::Lit}}));
    chooser.PointerAt(ChooserRegion::EventPreview, OnRow(1));
    EXPECT_EQ(chooser.PreviewRows(Language::English),
              (std::vector<ListedRow>{{0, "1:\t<Delay>\t<2 ms>", TextTone::Dim},
                                      {1, "2:\t<Delay>\t<2 ms>", TextTone::Lit}}));
}

// With OK under the pointer, only OK and Cancel are labelled, and OK is lit. PressedChooserRegion
// draws the minimise box, close box and Cancel pressed as themselves. The list, its header and no
// region draw nothing pressed.
TEST(MacroChooserWindow, OnlyOkAndCancelAreLabelledAndTheBoxesDrawPressed)
{
    auto library = MakeLibrary(1, GrowingDelaysMacro, MacroNames::Unnamed);
    MacroChooser chooser(*library);
    const std::vector<RegionLabel> labels = chooser.Labels(Language::English, ChooserRegion::Ok);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], (RegionLabel{RegionIndex(ChooserRegion::Ok), "OK", SkinLook::Hot,
                                      LabelStyle::OnPressButton}));
    EXPECT_EQ(labels[1].region, RegionIndex(ChooserRegion::Cancel));
    EXPECT_EQ(labels[1].look, SkinLook::Normal);

    const std::pair<ChooserRegion, ChooserRegion> pressed[] = {
        {ChooserRegion::MinimiseBox, ChooserRegion::MinimiseBox},
        {ChooserRegion::CloseBox, ChooserRegion::CloseBox},
        {ChooserRegion::Cancel, ChooserRegion::Cancel},
        {ChooserRegion::MacroList, ChooserRegion::None},
        {ChooserRegion::ListHeader, ChooserRegion::None},
        {ChooserRegion::None, ChooserRegion::None},
    };
    for (const auto& [hot, drawn] : pressed)
        EXPECT_EQ(PressedChooserRegion(hot), drawn) << RegionIndex(hot);
}

} // namespace
