// The three macro windows driven like a user would: keys through the relay, clicks on
// their regions, and the results their entry points hand back.
#include "dispatch/window_regions.h"
#include "gui/choice_window.h"
#include "gui/fonts.h"
#include "gui/keyboard_relay.h"
#include "gui/macro_window.h"
#include "gui/single_key_window.h"
#include "gui/skin_images.h"
#include "support/macro_libraries.h"
#include "support/qt_environment.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace bexlan {
namespace {

// Registers the shared Qt environment with gtest, as the relay tests do.
testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

// These are relay rows that the recorded events are compared against; kA is the same row 46 that
// the relay tests expect for Key_A.
constexpr KeyIndex kLCtrl = 70, kC = 61, kA = 46, kEsc = 1, kEnter = 57;

KeyCombination Keys(std::initializer_list<KeyIndex> keys)
{
    // Value-initialising the combination means unused slots stay zero, so Keys({kA}) equals a
    // combination that holds only A.
    KeyCombination combination{};
    std::copy(keys.begin(), keys.end(), combination.begin());
    return combination;
}

QPoint centre(const Rect& rect)
{
    // An integer midpoint: a rect from 10 to 21 across gives 15, which is always a point inside
    // the region for a click.
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

QPoint editorRegion(EditorRegion region)
{
    return centre(EditorRegionRect(region));
}

QPoint chooserRegion(ChooserRegion region)
{
    return centre(ChooserRegionRect(region));
}

void click(QWidget& window, QPoint at)
{
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
}

// The keys are pressed Control first and released in reverse order, so both are held at once. The
// editor records this as a single KeyDown and a single KeyUp carrying both keys, and the key
// window keeps both as its combination.
void typeCtrlC(QWidget& target)
{
    QTest::keyPress(&target, Qt::Key_Control);
    QTest::keyPress(&target, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(&target, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(&target, Qt::Key_Control);
}

void wheel(QWidget& window, QPoint at, int delta)
{
    // Only the vertical angle delta is set. One step of -120 scrolls a list down by one row, as
    // shown by two steps taking FirstRow from 0 to 2.
    QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &event);
}

// Runs `drive` on the modal window as soon as its loop has started.
void whenModal(std::function<void(QWidget&)> drive)
{
    // A zero-time single shot runs only once an event loop processes events, which here is the
    // modal window's own loop, so activeModalWidget is that window. A failing ASSERT leaves only
    // this lambda, not the test.
    QTimer::singleShot(0, [drive] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        drive(*window);
    });
}

// Every test builds its own windows over the skins the build draws (the windows also work
// without them, on a plain background).
class MacroWindowsTest : public testing::Test {
protected:
    // Every test gets its own relay, so a capture left by one test cannot affect the next.
    MacroWindowsTest() : skins(BEXLAN_BINARY_DIR "/bin/skins"), fonts(CreateFonts()) {}

    SkinImages skins;
    Fonts fonts;
    KeyboardRelay relay;
    // Holds references and a pointer into the members above, which declaration order constructs
    // first.
    MacroWindowContext context{skins, fonts, Language::English, &relay};
};

TEST_F(MacroWindowsTest, EditorRecordsKeysAndButtonsAndOkHandsBackTheMacro)
{
    CMacro editor(MacroRecord{}, context);
    // Showing the editor is enough for it to claim the relay as its capture window.
    editor.show();
    ASSERT_EQ(relay.HookPassThrough(), RelayMode::Capture);
    ASSERT_EQ(relay.CaptureWindow(), &editor);

    typeCtrlC(editor);
    // With the delay-after-press box checked, each press recorded afterwards is followed by a
    // Delay(10) before its release, which is why Ctrl+C has no delay but the mouse button, Escape
    // and Return do.
    click(editor, editorRegion(EditorRegion::DelayAfterPressCheck));
    click(editor, editorRegion(EditorRegion::LeftButton));
    // Keys that would close a dialog are recorded instead.
    QTest::keyClick(&editor, Qt::Key_Escape);
    QTest::keyClick(&editor, Qt::Key_Return);
    ASSERT_TRUE(editor.isVisible());

    click(editor, editorRegion(EditorRegion::Ok));
    // OK accepts the dialog and hands the keyboard back, so the relay passes keys through again.
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);
    const MacroRecord& record = editor.Record();
    // Only the first eventCount slots hold recorded events, so only those are compared.
    const std::vector<MacroEvent> events(record.events.begin(),
                                         record.events.begin() + record.eventCount);
    EXPECT_EQ(events, (std::vector{
                          MacroEvent::KeyDown(Keys({kLCtrl, kC})),
                          MacroEvent::KeyUp(Keys({kLCtrl, kC})),
                          MacroEvent::MouseDown(kLeftButtonBit),
                          MacroEvent::Delay(10),
                          MacroEvent::MouseUp(kLeftButtonBit),
                          MacroEvent::KeyDown(Keys({kEsc})),
                          MacroEvent::Delay(10),
                          MacroEvent::KeyUp(Keys({kEsc})),
                          MacroEvent::KeyDown(Keys({kEnter})),
                          MacroEvent::Delay(10),
                          MacroEvent::KeyUp(Keys({kEnter})),
                      }));
}

TEST_F(MacroWindowsTest, EditorListSelectsDeletesAndScrolls)
{
    MacroRecord record;
    // Event i holds Delay(i + 1), so index 2 is Delay(3) before the delete and Delay(4) after it.
    for (int i = 0; i < 25; ++i)
        record.Append(MacroEvent::Delay(static_cast<uint16_t>(i + 1)));
    CMacro editor(record, context);
    editor.show();

    // The list row under the pointer: row 2 of the list is event 3 while the list is at 0.
    const QPoint row2(300, kListTop + 2 * kListRowHeight + 5);
    // Selecting index 2 and deleting it drops the count from 25 to 24.
    click(editor, row2);
    EXPECT_EQ(editor.Editor().SelectedEvent(), 2);
    click(editor, editorRegion(EditorRegion::DeleteButton));
    EXPECT_EQ(editor.Record().eventCount, 24);
    EXPECT_EQ(editor.Record().events[2], MacroEvent::Delay(4));

    // The wheel scrolls the list only while the pointer is over it, so the pointer is moved first;
    // the same wheel step over the Clear button leaves FirstRow at 2.
    QTest::mouseMove(&editor, row2);
    wheel(editor, row2, -120);
    wheel(editor, row2, -120);
    EXPECT_EQ(editor.Editor().FirstRow(), 2);
    QTest::mouseMove(&editor, editorRegion(EditorRegion::ClearButton));
    wheel(editor, editorRegion(EditorRegion::ClearButton), -120);
    EXPECT_EQ(editor.Editor().FirstRow(), 2) << "wheel outside the list";

    // Clear empties the record and also sets the delay value to 8.
    click(editor, editorRegion(EditorRegion::ClearButton));
    EXPECT_EQ(editor.Record().eventCount, 0);
    EXPECT_EQ(editor.Editor().DelayValue(), 8);
}

TEST_F(MacroWindowsTest, EditorDelayArrowStepsOnPressAndStopsAfterRelease)
{
    CMacro editor(MacroRecord{}, context);
    editor.show();
    // A press steps the delay once straight away, from 10 to 11, and starts a timer that keeps
    // stepping while the button is held.
    QTest::mousePress(&editor, Qt::LeftButton, Qt::NoModifier,
                      editorRegion(EditorRegion::DelayUpArrow));
    EXPECT_EQ(editor.Editor().DelayValue(), 11);
    EXPECT_TRUE(editor.DelayTimerActive());
    QTest::mouseRelease(&editor, Qt::LeftButton, Qt::NoModifier,
                        editorRegion(EditorRegion::DelayUpArrow));
    // How many extra steps the timer made before stopping depends on timing, so only a lower bound
    // is checked; a single click on the down arrow then takes exactly one step off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.DelayTimerActive(); }));
    const int settled = editor.Editor().DelayValue();
    EXPECT_GE(settled, 11);
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier,
                      editorRegion(EditorRegion::DelayDownArrow));
    EXPECT_EQ(editor.Editor().DelayValue(), settled - 1);
}

// Offscreen, as on X without a window manager, nobody carries the minimise out: the editor
// stays on screen, so it keeps recording.
TEST_F(MacroWindowsTest, AMinimiseNobodyCarriesOutLeavesTheEditorRecording)
{
    CMacro editor(MacroRecord{}, context);
    editor.show();
    // Clicking the minimise box leaves the relay capturing for the editor.
    click(editor, editorRegion(EditorRegion::MinimiseBox));
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::Capture);
    EXPECT_EQ(relay.CaptureWindow(), &editor);
    QWidget elsewhere;
    elsewhere.show();
    // A key typed into a different window still becomes the editor's first event, because the
    // relay sends it to the capture window.
    QTest::keyClick(&elsewhere, Qt::Key_A);
    EXPECT_EQ(editor.Record().events[0], MacroEvent::KeyDown(Keys({kA})));
}

TEST_F(MacroWindowsTest, RunMacroEditorReturnsOnOkAndNothingOnClose)
{
    MacroRecord start;
    start.Append(MacroEvent::Delay(100));

    whenModal([](QWidget& window) {
        click(window, editorRegion(EditorRegion::InsertDelayButton)); // adds 10 to the delay
        click(window, editorRegion(EditorRegion::Ok));
    });
    // RunMacroEditor runs the editor modally and returns its record on OK: the starting Delay(100)
    // plus 10 gives 110.
    const std::optional<MacroRecord> edited = RunMacroEditor(nullptr, start, context);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->events[0], MacroEvent::Delay(110));
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);

    whenModal([](QWidget& window) {
        click(window, editorRegion(EditorRegion::InsertDelayButton));
        click(window, editorRegion(EditorRegion::CloseBox));
    });
    // The close box returns nothing, even though the delay was changed, and the relay is released
    // in both cases.
    EXPECT_EQ(RunMacroEditor(nullptr, start, context), std::nullopt);
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);
}

// Cancel and the close box give up a recording only after a question, whose safe answer
// leaves the editor open and recording; with nothing recorded they close at once.
TEST_F(MacroWindowsTest, ClosingTheEditorOverARecordingAsksFirst)
{
    // The questions the editor asks go to these scripted prompts, which record them; unless told
    // otherwise, they answer with the choice to go back.
    ScriptedPrompts prompts;
    MacroWindowContext asking = context;
    asking.prompts = &prompts;
    {
        // An editor with nothing recorded closes at once, without asking anything.
        CMacro untouched(MacroRecord{}, asking);
        untouched.show();
        click(untouched, editorRegion(EditorRegion::CloseBox));
        EXPECT_FALSE(untouched.isVisible());
        EXPECT_TRUE(prompts.questions().empty());
    }

    for (EditorRegion way : {EditorRegion::CloseBox, EditorRegion::Cancel}) {
        SCOPED_TRACE(static_cast<int>(way));
        CMacro editor(MacroRecord{}, asking);
        editor.show();
        // One click on the left button records a press and a release, which gives the two events
        // checked below.
        click(editor, editorRegion(EditorRegion::LeftButton));
        // The prompts object is shared across both passes, so the number of questions asked so far
        // is taken before each click.
        const std::size_t asked = prompts.questions().size();
        click(editor, editorRegion(way)); // answered with "Go back"
        ASSERT_EQ(prompts.questions().size(), asked + 1);
        EXPECT_EQ(prompts.questions().back().text,
                  "The macro recorded here has not been kept.\n\nClose the editor anyway? The "
                  "recording will be lost.");
        EXPECT_EQ(prompts.questions().back().proceed, "Discard the recording");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.Record().eventCount, 2);
        EXPECT_EQ(relay.CaptureWindow(), &editor) << "back to recording";
        EXPECT_EQ(relay.HookPassThrough(), RelayMode::Capture);

        // With the next answer set to proceed, the same click now closes the editor and frees the
        // keyboard.
        prompts.answerNextQuestion(true);
        click(editor, editorRegion(way));
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);
    }
}

TEST_F(MacroWindowsTest, KeyWindowCapturesCtrlC)
{
    // `this` is captured for access to the fixture's relay. After Ctrl+C is fully released no key
    // is held, yet the window keeps the combination, and OK returns LCtrl+C.
    whenModal([this](QWidget& window) {
        EXPECT_EQ(relay.CaptureWindow(), &window);
        typeCtrlC(window);
        EXPECT_EQ(static_cast<CSingleKey&>(window).HeldKeyCount(), 0);
        click(window, centre(KeyWindowRect(KeyWindowRegion::Ok)));
    });
    EXPECT_EQ(RunKeyCombinationWindow(nullptr, context), Keys({kLCtrl, kC}));
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);
}

TEST_F(MacroWindowsTest, KeyWindowHandsBackNothingWhenEmptyOrCancelled)
{
    // OK with no combination returns nothing; Cancel after a key was pressed also returns nothing.
    whenModal([](QWidget& window) { click(window, centre(KeyWindowRect(KeyWindowRegion::Ok))); });
    EXPECT_EQ(RunKeyCombinationWindow(nullptr, context), std::nullopt);

    whenModal([](QWidget& window) {
        QTest::keyClick(&window, Qt::Key_A);
        click(window, centre(KeyWindowRect(KeyWindowRegion::Cancel)));
    });
    EXPECT_EQ(RunKeyCombinationWindow(nullptr, context), std::nullopt);
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);
}

TEST_F(MacroWindowsTest, KeyWindowLightsTheButtonUnderThePointer)
{
    const QImage& down = skins.image(SingleKeyDown);
    // The comparison needs the pressed-look image, so without drawn skins the test is skipped.
    if (down.isNull())
        GTEST_SKIP() << "no skins drawn in " BEXLAN_BINARY_DIR "/bin/skins";
    CSingleKey window(context);
    window.show();
    const Rect ok = KeyWindowRect(KeyWindowRegion::Ok);
    QTest::mouseMove(&window, centre(ok));
    ASSERT_EQ(window.HotButton(), KeyWindowRegion::Ok);
    // A corner of the button, away from its label, shows the pressed look.
    const QPoint corner(ok.left + 1, ok.top + 1);
    EXPECT_EQ(window.composeFrame().pixel(corner), down.pixel(corner));
    // Cancel closes the window before the test ends.
    click(window, centre(KeyWindowRect(KeyWindowRegion::Cancel)));
}

// Presses, moves and releases the left button, the move `by` pixels from the press.
void drag(QWidget& window, QPoint from, QPoint by)
{
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&window, from + by);
    // The release is sent at `from`; only the move carries the offset.
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from);
}

TEST_F(MacroWindowsTest, LeavingAMacroWindowClearsTheHotRegion)
{
    CMacro editor(MacroRecord{}, context);
    editor.show();
    QTest::mouseMove(&editor, editorRegion(EditorRegion::ClearButton));
    ASSERT_EQ(editor.HitRegion(), EditorRegion::ClearButton);
    // A Leave event is sent directly, since moving the pointer off the window in a test would not
    // reliably produce one.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&editor, &leave);
    EXPECT_EQ(editor.HitRegion(), EditorRegion::None);
}

TEST_F(MacroWindowsTest, EveryMacroWindowMovesByItsBackgroundOnly)
{
    // For each window, a drag on the background moves it by exactly the drag offset, while a drag
    // that starts on a region without an action leaves it where it was. The key window has no such
    // region, which QPoint(-1, -1) marks.
    auto library = MakeLibrary(3, GrowingDelaysMacro, MacroNames::Unnamed);
    CMacro editor(MacroRecord{}, context);
    CChoice chooser(*library, context);
    CSingleKey key(context);
    struct Case {
        QWidget& window;
        QPoint background; // in no region
        QPoint region;     // in a region without an action
    };
    const Rect combination = KeyWindowRect(KeyWindowRegion::Combination);
    const Case cases[] = {
        {editor, QPoint(230, 300), editorRegion(EditorRegion::DelayField)},
        {chooser, QPoint(230, 300), chooserRegion(ChooserRegion::PreviewHeader)},
        // The combination is no button: a press on it moves the window too.
        {key, centre(combination), QPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        // The object name tells the cases apart in a failure.
        SCOPED_TRACE(c.window.objectName().toStdString());
        c.window.show();
        const QPoint start = c.window.pos();
        drag(c.window, c.background, QPoint(25, 12));
        EXPECT_EQ(c.window.pos(), start + QPoint(25, 12));
        if (c.region != QPoint(-1, -1)) {
            drag(c.window, c.region, QPoint(30, 30));
            EXPECT_EQ(c.window.pos(), start + QPoint(25, 12)) << "a press on a region";
        }
        EXPECT_TRUE(c.window.isVisible());
        // Each window is hidden after its case so that the windows shown later are not affected by
        // it.
        c.window.hide();
    }
}

TEST_F(MacroWindowsTest, ChooserFollowsArrowKeysAndWheelAndClicks)
{
    // The chooser starts on macro 0. Twenty-five Down presses choose macro 25 and scroll the list
    // so that its first row is 5, and one Up press moves back to 24 without scrolling.
    auto library = MakeLibrary(30, GrowingDelaysMacro, MacroNames::Unnamed);
    CChoice chooser(*library, context);
    chooser.show();
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough) << "the chooser takes no keys";

    for (int i = 0; i < 25; ++i)
        QTest::keyClick(&chooser, Qt::Key_Down);
    EXPECT_EQ(chooser.Chooser().ChosenMacro(), 25);
    EXPECT_EQ(chooser.Chooser().FirstMacroRow(), 5);
    QTest::keyClick(&chooser, Qt::Key_Up);
    EXPECT_EQ(chooser.Chooser().ChosenMacro(), 24);

    const QPoint list = chooserRegion(ChooserRegion::MacroList);
    // Over the list, one step of +120 scrolls up a row, from 5 to 4; over the event preview, two
    // steps down start the preview at event 2.
    wheel(chooser, list, +120);
    EXPECT_EQ(chooser.Chooser().FirstMacroRow(), 4);
    const QPoint preview = chooserRegion(ChooserRegion::EventPreview);
    wheel(chooser, preview, -120);
    wheel(chooser, preview, -120);
    EXPECT_EQ(chooser.Chooser().FirstEventRow(), 2) << "macro 25 holds 25 events";

    // The top row of the list is now macro 5.
    click(chooser, QPoint(50, kListTop + 5));
    // The click hits the top row, which is index 4 once the list starts at row 4; OK then hands
    // back that slot.
    EXPECT_EQ(chooser.Chooser().ChosenMacro(), 4);
    click(chooser, chooserRegion(ChooserRegion::Ok));
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.Preview(), library->MacroSlots[4]);
}

TEST_F(MacroWindowsTest, RunMacroChooserHandsBackSlotZeroOnOkAndNothingOnCancel)
{
    auto library = MakeLibrary(3, GrowingDelaysMacro, MacroNames::Unnamed);
    // OK without moving returns slot 0, while the close box and Cancel both return nothing.
    whenModal([](QWidget& window) { click(window, chooserRegion(ChooserRegion::Ok)); });
    EXPECT_EQ(RunMacroChooser(nullptr, *library, context), library->MacroSlots[0]);

    whenModal([](QWidget& window) { click(window, chooserRegion(ChooserRegion::CloseBox)); });
    EXPECT_EQ(RunMacroChooser(nullptr, *library, context), std::nullopt);
    whenModal([](QWidget& window) { click(window, chooserRegion(ChooserRegion::Cancel)); });
    EXPECT_EQ(RunMacroChooser(nullptr, *library, context), std::nullopt);

    // Nothing to choose: OK is not offered, so only cancel ends it, with nothing.
    const auto empty = std::make_unique<MacroLibrary>();
    // With an empty library the click on OK does nothing and the window stays open.
    whenModal([](QWidget& window) {
        click(window, chooserRegion(ChooserRegion::Ok));
        EXPECT_TRUE(window.isVisible());
        click(window, chooserRegion(ChooserRegion::Cancel));
    });
    EXPECT_EQ(RunMacroChooser(nullptr, *empty, context), std::nullopt);
}

// Pixels of `rect` in `frame` that `wanted` accepts.
int pixelsIn(const QImage& frame, const QRect& rect, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    // QRect's right() and bottom() are inclusive, so every pixel of the rectangle is tested once.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += wanted(frame.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

bool orange(QColor c)
{
    // These ranges accept pixels with a strong red, a middling green and little blue; white below
    // requires all three channels to be high.
    return c.red() > 200 && c.green() > 80 && c.green() < 160 && c.blue() < 60;
}

bool white(QColor c)
{
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

TEST_F(MacroWindowsTest, EditorCountsTheButtonRecordsAndWarnsPastThem)
{
    // The width is right minus left, so the rectangle covers the pixels from left up to right - 1.
    const QRect counter(kEditorRecordsRect.left, kEditorRecordsRect.top,
                        kEditorRecordsRect.right - kEditorRecordsRect.left,
                        kEditorRecordsRect.bottom - kEditorRecordsRect.top);
    const struct {
        int letters;
        bool warned;
    } cases[] = {{12, false}, {13, true}}; // 24 and 26 records against 25
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        MacroRecord record;
        // Each letter appends a press and a release: 12 letters give 24 records and 13 give 26, on
        // either side of the limit.
        for (int i = 0; i < c.letters; ++i) {
            record.Append(MacroEvent::KeyDown(Keys({kA})));
            record.Append(MacroEvent::KeyUp(Keys({kA})));
        }
        CMacro editor(record, context);
        editor.show();
        const QImage frame = editor.composeFrame();
        EXPECT_EQ(pixelsIn(frame, counter, orange) > 0, c.warned);
        EXPECT_EQ(pixelsIn(frame, counter, white) > 0, !c.warned);
        // The line that says why shows with the warning only.
        EXPECT_EQ(pixelsIn(frame, ToQRect(kEditorRecordsHintRect), orange) > 0, c.warned);
        // Cancel closes the editor at the end of each case.
        click(editor, editorRegion(EditorRegion::Cancel));
    }
}

TEST_F(MacroWindowsTest, ChooserListsAndLightsAnUnnamedMacroByItsNumber)
{
    auto library = MakeLibrary(3, GrowingDelaysMacro, MacroNames::Unnamed);
    // An empty name at index 1, chosen by the Down press, is shown by its number instead of by a
    // name.
    library->MacroNames = {"first", "", "third"};
    CChoice chooser(*library, context);
    chooser.show();
    QTest::keyClick(&chooser, Qt::Key_Down);
    ASSERT_EQ(chooser.Chooser().ChosenMacro(), 1);
    // Row 2 of the list, where "Macro 2" stands in white, chosen.
    const Rect list = ChooserRegionRect(ChooserRegion::MacroList);
    // The second row of the list, starting one row height below kListTop and set in by 2 pixels on
    // each side, must contain white text.
    const QRect row(list.left + 2, kListTop + 1 + kListRowHeight, list.right - list.left - 4,
                    kListRowHeight);
    EXPECT_GT(pixelsIn(chooser.composeFrame(), row, white), 0);
    click(chooser, chooserRegion(ChooserRegion::Cancel));
}

TEST_F(MacroWindowsTest, EditorAndChooserShareOneOutline)
{
    auto library = MakeLibrary(0, GrowingDelaysMacro, MacroNames::Unnamed);
    CMacro editor(MacroRecord{}, context);
    CChoice chooser(*library, context);
    // Both windows are built but never shown; their sizes are compared as constructed.
    EXPECT_EQ(editor.size(), chooser.size());
}

} // namespace
} // namespace bexlan
