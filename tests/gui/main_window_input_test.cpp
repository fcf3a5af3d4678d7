// The main window driven with QTest at region coordinates: hover, drag, sliders, the DPI
// scale, the macro list's hover row and wheel.
#include "support/macro_libraries.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace bexlan {
namespace {

// Registered at static initialisation, so gtest sets up the Qt environment before the first test
// runs and owns it afterwards.
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// A point of the basic page's face that lies in no region.
constexpr QPoint kBareFace(420, 130);

// Each test gets its own TestWindow, started in SetUp. The helpers take points in window
// coordinates, the same coordinates as the region rectangles.
class MainWindowInputTest : public testing::Test {
protected:
    void SetUp() override { m_test.start(); }

    MainWindowState& state() { return m_test.state(); }
    QWindow* window() { return m_test.handle(); }
    void hover(QPoint at) { QTest::mouseMove(window(), at); }
    void click(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at); }
    // The event is built by hand and sent straight to the window, so the wheel handler has already
    // run when this returns. The delta is the vertical angle delta: 120 is one notch, and a
    // positive value turns away from the user.
    void wheel(QPoint at, int delta)
    {
        QWheelEvent event(at, window()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_test.window(), &event);
    }
    void showAdvancedPage() { m_test.controller().showPage(Page::Advanced); }

    TestWindow m_test;
};

TEST_F(MainWindowInputTest, HoverFollowsTheCursorOverThePageShown)
{
    hover(CentreOf(Button4));
    // Hovering a region sets both the current and the last hot region to its number.
    EXPECT_EQ(state().HotRegion, 3);
    EXPECT_EQ(state().LastHotRegion, 3);
    hover(kBareFace);
    EXPECT_EQ(state().HotRegion, kNoRegion);

    // Regions of the other page are skipped; region 86 lies in bare face on the basic page.
    hover(CentreOf(MacroList));
    EXPECT_EQ(state().HotRegion, kNoRegion);

    showAdvancedPage();
    hover(QPoint(46, 310)); // inside both 70 and 79: the lower number wins
    EXPECT_EQ(state().HotRegion, 70);
}

// A Leave event alone does not clear the hot region; the region last hovered stays hot.
TEST_F(MainWindowInputTest, HoverStaysWhenTheCursorLeavesTheWindow)
{
    hover(CentreOf(Button4));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&m_test.window(), &leave);
    EXPECT_EQ(state().HotRegion, Button4);
}

TEST_F(MainWindowInputTest, DragMovesTheWindowAndClicksNothing)
{
    const QRect before = ToQRect(state().WindowRect);
    const auto values = state().settings.RegionValues;

    // A press on bare face starts a drag at once, before any move.
    QTest::mousePress(window(), Qt::LeftButton, {}, kBareFace);
    EXPECT_EQ(state().Dragging, DragState::Dragging);
    QTest::mouseMove(window(), kBareFace + QPoint(25, 12));
    // The window has followed the cursor, which is over the anchor again.
    QTest::mouseRelease(window(), Qt::LeftButton, {}, kBareFace);

    EXPECT_EQ(state().Dragging, DragState::Idle);
    // The window moved by exactly the cursor's move, and the widget's position agrees with the
    // stored rectangle.
    EXPECT_EQ(ToQRect(state().WindowRect), before.translated(25, 12));
    EXPECT_EQ(m_test.window().pos(), ToQRect(state().WindowRect).topLeft());
    // The release only ended the drag, so no region counts as clicked and no setting changed.
    EXPECT_EQ(state().LastClickedRegion, kNoRegion);
    EXPECT_EQ(state().settings.RegionValues, values);
}

TEST_F(MainWindowInputTest, PressInARegionDoesNotDrag)
{
    const Rect before = state().WindowRect;
    QTest::mousePress(window(), Qt::LeftButton, {}, CentreOf(Rate125Hz));
    QTest::mouseMove(window(), CentreOf(Rate125Hz) + QPoint(30, 30));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, CentreOf(Rate125Hz) + QPoint(30, 30));
    // Once a press lands in a region, moving the cursor does not move the window.
    EXPECT_EQ(state().WindowRect, before);
}

TEST_F(MainWindowInputTest, PointerSlidersTakeTheReleasePosition)
{
    showAdvancedPage();
    struct Case {
        int slider;
        Region value;
        int dx;
        int32_t expected;
    };
    // The expected values fit 23-pixel steps of dx capped at 9: 22 gives 0, 23 gives 1, 120 gives
    // 5 (120 / 23), and 230 would give 10 but stays 9.
    const Case cases[] =
        {
            {78, XSpeed, 0, 0},    {78, XSpeed, 22, 0},   {78, XSpeed, 23, 1},
            {79, XScroll, 120, 5}, {80, XDblClk, 229, 9}, {80, XDblClk, 230, 9},
            {78, XSpeed, 236, 9}, // the last pixels stay at the arrows' top
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << " at +" << c.dx);
        click(AtOffset(c.slider, c.dx));
        EXPECT_EQ(state().settings[c.value], c.expected);
        EXPECT_EQ(state().LastClickedRegion, kNoRegion) << "sliders are no clicks to repeat";
    }
}

TEST_F(MainWindowInputTest, DpiScaleActsLikeTheSliderBelowIt)
{
    const Rect scale = RegionRect(DpiScale);
    const Rect slider = RegionRect(DpiSlider);
    // The points run from the scale's first pixel to its last. Each value counts 45-pixel steps
    // from the slider's left edge, not the scale's.
    for (int x : {scale.left, 476, 521, 600, 667, scale.right - 1}) {
        SCOPED_TRACE(x);
        click(QPoint(x, scale.top + 2));
        const int32_t fromScale = state().settings[XDpi];
        EXPECT_EQ(fromScale, (x - slider.left) / 45);
        // Only points within the slider's width are checked against it. XDpi is set to -1 first,
        // so a slider click that changed nothing would show.
        if (x < slider.right) {
            state().settings[XDpi] = -1;
            click(QPoint(x, slider.top + 2));
            EXPECT_EQ(state().settings[XDpi], fromScale);
        }
    }
}

TEST_F(MainWindowInputTest, MacroListHoverStopsAtTheFreeSlot)
{
    FillLibrary(state().library, 2);
    showAdvancedPage();
    const Rect list = RegionRect(MacroList);
    // Rows are 12 pixels high from the list's top, and 3 pixels down lands inside one, so this
    // point is in row 1.
    hover(QPoint(list.left + 10, list.top + 12 + 3));
    EXPECT_EQ(state().macroList.HotMacroRow, 1);
    // Row 7 lies past the two macros; the hot row stops at 2, one past the last macro.
    hover(QPoint(list.left + 10, list.top + 12 * 7 + 3));
    EXPECT_EQ(state().macroList.HotMacroRow, 2) << "the new-macro row and no further";
    // Off the list, the hot row falls back to the selected macro.
    hover(CentreOf(SaveMacroButton));
    EXPECT_EQ(state().macroList.HotMacroRow, state().macroList.SelectedMacro);
}

TEST_F(MainWindowInputTest, WheelScrollsTheListOneRowAMessage)
{
    FillLibrary(state().library, 25);
    showAdvancedPage();

    wheel(CentreOf(MacroList), -120); // not over the list yet: HotRegion decides
    EXPECT_EQ(state().macroList.MacroListTop, 0);

    hover(CentreOf(MacroList));
    // At the top already, scrolling up leaves the top row at 0.
    wheel(CentreOf(MacroList), 120);
    EXPECT_EQ(state().macroList.MacroListTop, 0);
    // Ten messages would scroll ten rows, one each. With 26 rows (25 macros plus the new-macro
    // row) and 20 shown, the top stops at 6.
    for (int notch = 0; notch < 10; ++notch) {
        wheel(CentreOf(MacroList), -360);
    }
    EXPECT_EQ(state().macroList.MacroListTop, 6) << "rows 6-25 show, 25 being the new-macro row";
    // One notch up from the bottom position moves the top back one row.
    wheel(CentreOf(MacroList), 120);
    EXPECT_EQ(state().macroList.MacroListTop, 5);
}

TEST_F(MainWindowInputTest, ReleaseDecidesTheClickedRegion)
{
    QTest::mousePress(window(), Qt::LeftButton, {}, CentreOf(Rate125Hz));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, CentreOf(Rate250Hz));
    // The region under the release, not the one under the press, is taken as clicked.
    EXPECT_EQ(state().LastClickedRegion, 21);

    click(kBareFace); // starts and ends a drag: no click
    EXPECT_EQ(state().LastClickedRegion, 21);

    // A release outside every region acts on "no region", which is never repeated.
    QTest::mousePress(window(), Qt::LeftButton, {}, CentreOf(Rate125Hz));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, kBareFace);
    EXPECT_EQ(state().LastClickedRegion, 21);
}

TEST_F(MainWindowInputTest, SpaceActsOnTheFocusedControlButNotInTheNameEntry)
{
    // A click takes the focus to its control, so Space acts on it again, and only on it.
    state().settings[Breathing] = 0;
    // The click toggles Breathing from 0 to 1 and focuses it; Space then toggles it back.
    click(CentreOf(Breathing));
    EXPECT_EQ(state().settings[Breathing], 1);
    QTest::keyClick(window(), Qt::Key_Space);
    EXPECT_EQ(state().settings[Breathing], 0);
    EXPECT_TRUE(state().FocusVisible) << "the keyboard was used: the ring shows";

    // The arrows of a stepper focus the stepper, which steps with the arrow keys, not Space.
    state().settings[XDpi] = 1;
    click(CentreOf(XDpiUp));
    EXPECT_EQ(state().FocusStop, XDpi);
    // Space does nothing on the stepper: XDpi stays at the 2 that the click on its up arrow set.
    QTest::keyClick(window(), Qt::Key_Space);
    EXPECT_EQ(state().settings[XDpi], 2);
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_EQ(state().settings[XDpi], 3);

    showAdvancedPage();
    m_test.window().NameEdit()->setFocus();
    // Keys typed into the entry stay there, so XDpi keeps the 3 set above.
    QTest::keyClick(m_test.window().NameEdit(), Qt::Key_Space);
    QTest::keyClick(m_test.window().NameEdit(), Qt::Key_Up);
    EXPECT_EQ(state().settings[XDpi], 3);
}

TEST_F(MainWindowInputTest, EnterInTheNameEntryRenamesAndClosesNothing)
{
    FillLibrary(state().library, 2);
    showAdvancedPage();
    QLineEdit* entry = m_test.window().NameEdit();
    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("Jump"));
    // Return commits the typed name to the first macro, and the dialog stays visible.
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(state().library.MacroNames[0], "Jump");
    EXPECT_TRUE(m_test.window().isVisible());
}

TEST_F(MainWindowInputTest, TheWheelStepsTheSliderUnderThePointerAndADoubleClickEdits)
{
    state().settings[XDpi] = 1;
    // The hover comes first so that the slider is the hot region when the wheel message arrives.
    hover(CentreOf(DpiSlider));
    wheel(CentreOf(DpiSlider), 120);
    EXPECT_EQ(state().settings[XDpi], 2);

    showAdvancedPage();
    int editors = 0;
    // The editor is modal: close it as it opens.
    QTimer::singleShot(0, [&editors] {
        if (QWidget* editor = QApplication::activeModalWidget()) {
            ++editors;
            editor->close();
        }
    });
    QTest::mouseDClick(window(), Qt::LeftButton, {}, CentreOf(MacroList));
    EXPECT_EQ(editors, 1);
}

} // namespace
} // namespace bexlan
