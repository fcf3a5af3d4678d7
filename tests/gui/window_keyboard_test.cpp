// The sub-windows with the keyboard: the capture windows record every key until Shift+Esc and
// then let Tab, Space and Enter reach their buttons; the chooser's buttons; and the focus ring,
// drawn only once the keyboard moved the focus.
#include "dispatch/focus_order.h"
#include "gui/choice_window.h"
#include "gui/keyboard_relay.h"
#include "gui/macro_window.h"
#include "gui/single_key_window.h"
#include "look/focus_ring.h"
#include "support/macro_libraries.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QTest>

namespace bexlan {
namespace {

// Registered during static initialization, so gtest sets up the Qt environment before any test
// here.
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// The first entry of ModifierBitKeys, which the Ctrl+C checks below expect as the recorded Ctrl.
constexpr KeyIndex kLCtrl = ModifierBitKeys[0];
const KeyIndex kC = FindKeyIndex('C');
const KeyIndex kA = FindKeyIndex('A');

// Presses Shift, then Escape with Shift held, and releases them in reverse order, the sequence a
// real keyboard sends for Shift+Esc.
void shiftEscape(QWidget& window)
{
    QTest::keyPress(&window, Qt::Key_Shift);
    QTest::keyPress(&window, Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyRelease(&window, Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyRelease(&window, Qt::Key_Shift);
}

void ctrlC(QWidget& window)
{
    QTest::keyPress(&window, Qt::Key_Control);
    QTest::keyPress(&window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(&window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(&window, Qt::Key_Control);
}

// True when any text the window drew equals text exactly.
bool drawsText(const std::vector<DrawnText>& texts, const char* text)
{
    return std::any_of(texts.begin(), texts.end(), [&](const DrawnText& drawn) {
        return drawn.text == QString::fromUtf8(text);
    });
}

class WindowKeyboardTest : public testing::Test {
protected:
    // Skins load from bin/skins in the build tree.
    WindowKeyboardTest() : skins(BEXLAN_BINARY_DIR "/bin/skins"), fonts(CreateFonts()) {}

    SkinImages skins;
    Fonts fonts;
    KeyboardRelay relay;
    // Declared last, so skins, fonts and relay already exist when context refers to them. The
    // windows share the relay, and tests read its mode to see whether keys are captured.
    MacroWindowContext context{skins, fonts, Language::English, &relay};
};

TEST_F(WindowKeyboardTest, KeyWindowKeepsItsCombinationWhenShiftEscStopsRecording)
{
    CSingleKey window(context);
    window.show();
    ctrlC(window);
    // While recording, Escape and Enter are keys like any other; the second Ctrl+C below is the
    // combination kept.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible()) << "Escape and Enter are recorded, not obeyed";
    ctrlC(window);
    EXPECT_TRUE(drawsText(window.Texts(), "Every key is recorded. Shift+Esc: stop recording"));

    // Stopping hands keys back to the relay and keeps the last combination recorded.
    shiftEscape(window);
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);
    EXPECT_EQ(window.Capture().Chosen(), (KeyCombination{kLCtrl, kC}));
    EXPECT_TRUE(drawsText(window.Texts(), "Recording stopped. Enter here: record again"));

    // Enter on the combination records again; Shift+Esc and Tab to OK, and Enter takes it.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::Capture);
    QTest::keyClick(&window, Qt::Key_A);
    shiftEscape(window);
    QTest::keyClick(&window, Qt::Key_Tab);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.Capture().Chosen(), KeyCombination{kA});
}

TEST_F(WindowKeyboardTest, EditorControlsAnswerTheKeyboardOnceRecordingStops)
{
    CMacro editor(MacroRecord{}, context);
    editor.show();
    shiftEscape(editor);
    EXPECT_EQ(editor.Record().eventCount, 0) << "Shift+Esc itself is not recorded";

    QTest::keyClick(&editor, Qt::Key_Tab); // the delay
    QTest::keyClick(&editor, Qt::Key_Up);
    QTest::keyClick(&editor, Qt::Key_PageUp);
    // Up and PageUp together raise the delay by 11 from its initial value.
    EXPECT_EQ(editor.Editor().DelayValue(), MacroEditor::kInitialDelay + 11);
    QTest::keyClick(&editor, Qt::Key_Tab); // delay after press
    QTest::keyClick(&editor, Qt::Key_Space);
    EXPECT_EQ(editor.Editor().DelayAfterPress(), DelayCheck::On);
    for (int tab = 0; tab < 5; ++tab)
        QTest::keyClick(&editor, Qt::Key_Tab); // to the left mouse button
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.Record().eventCount, 3) << "press, its delay, release";

    // Back on the list, Enter records again; a click leaves the recording running.
    QTest::keyClick(&editor, Qt::Key_Tab, Qt::ShiftModifier);
    // Seven Shift+Tabs in all lead back to the list, where Enter restarts recording.
    for (int tab = 0; tab < 6; ++tab)
        QTest::keyClick(&editor, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Return);
    ASSERT_EQ(relay.HookPassThrough(), RelayMode::Capture);
    // A click on the right mouse button leaves capture running, so the Tab after it is recorded as
    // key 0x09 rather than moving the focus.
    QTest::mouseClick(&editor, Qt::LeftButton, {},
                      ToQRect(EditorRegionRect(EditorRegion::RightButton)).center());
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::Capture);
    EXPECT_EQ(editor.Record().events[static_cast<size_t>(editor.Record().eventCount - 1)].Keys()[0],
              FindKeyIndex(0x09))
        << "Tab is recorded while recording runs";
}

TEST_F(WindowKeyboardTest, ChooserTakesTheMacroWithTheKeyboard)
{
    MacroLibrary library;
    // Three macros; Down picks the second, index 1, and Space on OK accepts it.
    FillLibrary(library, 3);
    CChoice chooser(library, context);
    chooser.show();
    QTest::keyClick(&chooser, Qt::Key_Down);
    QTest::keyClick(&chooser, Qt::Key_Tab);
    QTest::keyClick(&chooser, Qt::Key_Tab);
    QTest::keyClick(&chooser, Qt::Key_Tab, Qt::ShiftModifier); // back to OK
    QTest::keyClick(&chooser, Qt::Key_Space);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.Chooser().ChosenMacro(), 1);
}

TEST(FocusRingDrawingTest, TheRingShowsOnceTheKeyboardMovesTheFocus)
{
    TestWindow test;
    CBexlanDlg& window = test.start();
    // A point on the ring's left edge, halfway down; its colour shows whether the ring is drawn.
    const Rect ring = FocusRingBounds(RegionRect(Button2));
    const QPoint onRing(ring.left, (ring.top + ring.bottom) / 2);
    const QRgb white = ToQRgb(skin::kFocusRing);

    // With false as its second argument, as for a click, the focus moves but no ring is drawn.
    test.controller().focusControl(Button2, false);
    EXPECT_NE(window.grab().toImage().pixel(onRing), white) << "a click shows no ring";

    // Focus goes to Button3 by keyboard, and Shift+Tab brings it back to Button2, whose ring must
    // then show at its left edge and near its top-right corner.
    test.controller().focusControl(Button3, true);
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(test.state().FocusStop, Button2);
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixel(onRing), white);
    EXPECT_EQ(shown.pixel(QPoint(ring.right - 1, ring.top)), white);
}

} // namespace
} // namespace bexlan
