// The relay under the offscreen platform: which keys reach a capture window as what rows,
// and what the rest of the application still sees.
#include "gui/keyboard_relay.h"
#include "support/qt_environment.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace bexlan {
namespace {

// Registers the shared Qt environment with gtest before any test runs; gtest takes ownership of
// it, and the pointer is kept only so the call happens during static initialisation.
testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

// One relayed message as the recorder saw it; the defaulted == lets EXPECT_EQ compare whole
// vectors of messages.
struct Message {
    QEvent::Type type;
    KeyIndex key;
    friend bool operator==(const Message&, const Message&) = default;
};

// gtest finds this through argument-dependent lookup and uses it in failure output, so
// {KeyDownMessage, 46} prints as "down 46"; any type other than KeyDownMessage prints as "up".
void PrintTo(const Message& m, std::ostream* os)
{
    *os << (m.type == KeyDownMessage ? "down " : "up ") << int(m.key);
}

// A capture window that notes every message with the key the relay holds at that moment.
class Recorder : public QWidget {
public:
    // Only a reference is held, so the relay must outlive the recorder; the fixture declares the
    // relay first for that reason.
    explicit Recorder(KeyboardRelay& relay) : m_relay(relay) {}
    std::vector<Message> messages;

protected:
    // The key is read from the relay while the message is being delivered, not from the event, so
    // each entry shows what LastKeyIndex reports at that point.
    bool event(QEvent* event) override
    {
        if (event->type() == KeyDownMessage || event->type() == KeyUpMessage) {
            messages.push_back({event->type(), m_relay.LastKeyIndex()});
            // Returning true consumes the relay's messages here; all other events go through the
            // normal QWidget handling below.
            return true;
        }
        return QWidget::event(event);
    }

private:
    KeyboardRelay& m_relay;
};

// A widget that counts the key events that reach it and, like most widgets, lets them go
// on to its parent.
class KeyCounter : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++presses;
        // Ignoring the event lets Qt pass it on to the parent, which is how the lock-key test sees
        // both the child and the parent count one press.
        event->ignore();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        ++releases;
        event->ignore();
    }
};

class KeyboardRelayTest : public testing::Test {
protected:
    // The child is parented so that ignored key events reach the parent; the parent is shown and
    // the child focused so that QTest's key events follow normal delivery. The recorder itself is
    // never shown here unless a test does it.
    KeyboardRelayTest() : recorder(relay)
    {
        child = new KeyCounter(&parent);
        parent.show();
        child->setFocus();
    }

    // Tests that never call this check the pass-through behaviour.
    void capture() { relay.Claim(&recorder); }

    KeyboardRelay relay;
    Recorder recorder;
    KeyCounter parent;
    KeyCounter* child;
};

TEST_F(KeyboardRelayTest, PassesEveryKeyWhileNoCaptureWindowHoldsIt)
{
    EXPECT_EQ(relay.HookPassThrough(), RelayMode::PassThrough);
    QTest::keyClick(child, Qt::Key_A);
    EXPECT_EQ(child->presses, 1);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(KeyboardRelayTest, RelaysPressAndReleaseAndSwallowsTheKey)
{
    capture();
    // A click is a press followed by a release; both are relayed with row 46, and a zero sum below
    // shows that neither the child nor its parent got either event.
    QTest::keyClick(child, Qt::Key_A);
    EXPECT_EQ(recorder.messages, (std::vector<Message>{{KeyDownMessage, 46}, {KeyUpMessage, 46}}));
    EXPECT_EQ(child->presses + child->releases + parent.presses, 0);

    // After Release the same click reaches the child again, and the recorder still holds only the
    // two earlier messages.
    relay.Release();
    QTest::keyClick(child, Qt::Key_A);
    EXPECT_EQ(child->presses, 1) << "released: keys reach the application again";
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(KeyboardRelayTest, TranslatesKeysWithoutKeyCodes)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        KeyIndex expected;
    };
    // The expected row depends on the modifiers as well as the key: Key_Up gives 93 with
    // KeypadModifier but 84 without. A key the relay has no row for still produces exactly one
    // message, carrying kUnknownKey.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 57},
        {Qt::Key_Enter, Qt::KeypadModifier, 102},
        {Qt::Key_Up, Qt::KeypadModifier, 93}, // keypad 8 with Num Lock off
        {Qt::Key_Up, Qt::NoModifier, 84},
        {Qt::Key_Escape, Qt::NoModifier, 1},
        {Qt::Key_VolumeUp, Qt::NoModifier, kUnknownKey},
    };
    capture();
    for (const Case& c : cases) {
        recorder.messages.clear();
        // Only the press is checked; the release is sent afterwards so that each case starts with
        // no key held, and its message is cleared at the start of the next pass.
        QTest::keyPress(child, c.key, c.modifiers);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].key, c.expected)
            << QKeySequence(c.key).toString().toStdString();
        QTest::keyRelease(child, c.key, c.modifiers);
    }
}

TEST_F(KeyboardRelayTest, LockKeysAreRelayedOnceAndStillDelivered)
{
    capture();
    QTest::keyClick(child, Qt::Key_CapsLock);
    // Caps Lock comes through as row 45 on both press and release.
    EXPECT_EQ(recorder.messages, (std::vector<Message>{{KeyDownMessage, 45}, {KeyUpMessage, 45}}));
    // Delivered where it was going, and on to the parent that the child passes it to,
    // without a second relay on the way.
    EXPECT_EQ(child->presses, 1);
    EXPECT_EQ(parent.presses, 1);
}

TEST_F(KeyboardRelayTest, AutoRepeatSendsOnlyFurtherPresses)
{
    capture();
    QTest::keyPress(child, Qt::Key_B);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // The last argument marks these events as auto-repeat; each repeat is a release followed
        // by another press.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), true);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), true);
        QApplication::sendEvent(child, &up);
        QApplication::sendEvent(child, &down);
    }
    QTest::keyRelease(child, Qt::Key_B);
    // Four presses, the real one and three repeats, and a single release: the repeated releases
    // are not relayed.
    std::vector<Message> expected(4, Message{KeyDownMessage, 63});
    expected.push_back({KeyUpMessage, 63});
    EXPECT_EQ(recorder.messages, expected);
}

TEST_F(KeyboardRelayTest, ShortcutsDoNotFireWhileCapturing)
{
    int fired = 0;
    QAction action(&parent);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // An application-wide Ctrl+S shortcut only fires while one of the application's windows is
    // active, so the test waits until the parent is active.
    action.setShortcutContext(Qt::ApplicationShortcut);
    parent.addAction(&action);
    QObject::connect(&action, &QAction::triggered, [&] { ++fired; });
    parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));

    capture();
    // While the relay captures, Ctrl+S goes to the recorder and the action stays untriggered.
    QTest::keyClick(child, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
    relay.Release();
    QTest::keyClick(child, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fired, 1) << "the shortcut works, so the first press was really held back";
}

TEST_F(KeyboardRelayTest, CapturesNothingWhileTheCaptureWindowIsAway)
{
    // The recorder is shown before it claims the keyboard, so that hiding it afterwards puts the
    // capture window away.
    recorder.show();
    capture();
    QTest::keyPress(child, Qt::Key_A);
    recorder.hide();
    EXPECT_TRUE(relay.CaptureWindowAway());
    // A's release will happen out of the window's sight: it comes as the window goes.
    EXPECT_EQ(recorder.messages, (std::vector<Message>{{KeyDownMessage, 46}, {KeyUpMessage, 46}}));
    // The release of A now reaches the child, which counts it only as a release, so the press of B
    // leaves presses at one.
    QTest::keyRelease(child, Qt::Key_A);
    QTest::keyClick(child, Qt::Key_B);
    EXPECT_EQ(child->presses, 1) << "away, keys reach the application";
    EXPECT_EQ(recorder.messages.size(), 2u);

    recorder.show();
    // The relay can notice the window's return only later, through the event loop, so the test
    // waits for it instead of checking straight away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !relay.CaptureWindowAway(); }));
    QTest::keyClick(child, Qt::Key_C);
    // The click on C adds one down and one up, taking the count from 2 to 4, and the child still
    // sees no new press.
    EXPECT_EQ(recorder.messages.size(), 4u) << "back on screen, it captures again";
    EXPECT_EQ(child->presses, 1);
}

TEST_F(KeyboardRelayTest, ADestroyedCaptureWindowNoLongerHoldsTheKeyboard)
{
    // The window is on the heap so that it can be destroyed while the relay still holds it as the
    // capture window.
    auto window = std::make_unique<Recorder>(relay);
    relay.Claim(window.get());
    window.reset();
    QTest::keyClick(child, Qt::Key_A);
    EXPECT_EQ(child->presses, 1);
}

} // namespace
} // namespace bexlan
