#include "gui/keyboard_relay.h"

#include "keyboard/key_translation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace bexlan {

namespace {

bool grabWith(QWidget& widget)
{
    QWindow* window = widget.windowHandle();
    if (window == nullptr || !window->setKeyboardGrabEnabled(true))
        return false;
    // Also route the application's key events to it, as Qt does for its own grabs.
    widget.grabKeyboard();
    return true;
}

} // namespace

KeyboardRelay::KeyboardRelay()
    : m_state(RelayPlatformNamed(QGuiApplication::platformName().toStdString()))
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardRelay::~KeyboardRelay()
{
    releaseGrab();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void KeyboardRelay::Claim(QWidget* window)
{
    m_state.Claim();
    m_captureWindow = window;
    updateGrab();
}

void KeyboardRelay::Release()
{
    m_state.Release();
    releaseGrab();
}

void KeyboardRelay::ReleaseFor(QWidget* window)
{
    // Released already, Release() changes nothing.
    if (m_captureWindow == window)
        Release();
}

WindowPresence KeyboardRelay::presence() const
{
    return m_captureWindow.isNull() ? WindowPresence::Gone : WindowPresence::Present;
}

void KeyboardRelay::updateGrab()
{
    QWidget* wanted = m_state.WantsGrab(presence()) ? m_captureWindow.data() : nullptr;
    if (wanted == m_grabber)
        return;
    releaseGrab();
    if (wanted == nullptr)
        return;
    if (grabWith(*wanted)) {
        m_grabber = wanted;
        m_state.GrabTaken();
    } else {
        scheduleGrabRetry();
    }
}

void KeyboardRelay::followCaptureWindow(ScreenPlace place)
{
    if (!m_state.Follow(place))
        return;
    updateGrab();
    for (KeyIndex key : m_state.TakeKeysLeftDown()) {
        if (m_captureWindow.isNull())
            return;
        sendMessage(KeyMotion::Up, key);
    }
}

void KeyboardRelay::sendMessage(KeyMotion motion, KeyIndex key)
{
    m_lastKeyIndex = key;
    QEvent message(motion == KeyMotion::Up ? KeyUpMessage : KeyDownMessage);
    QCoreApplication::sendEvent(m_captureWindow, &message);
}

void KeyboardRelay::scheduleGrabRetry()
{
    if (!m_state.RetryGrab())
        return;
    QTimer::singleShot(RelayState::kGrabRetryMs, this, [this] {
        m_state.RetryDue();
        updateGrab();
    });
}

void KeyboardRelay::releaseGrab()
{
    if (m_grabber) {
        m_grabber->releaseKeyboard();
        // The ungrab is only queued; without a round trip it reaches the server late and
        // the next key may still come to us.
        QGuiApplication::sync();
    }
    m_grabber = nullptr;
}

bool KeyboardRelay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut of any window fires; the key press follows.
        if (m_state.TakesKeys(presence())) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_state.TakesKeys(presence()))
            return relayKey(watched, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::Hide:
        // Minimising sends one too, but the window stays visible to Qt, and whether it left
        // the screen shows in its exposure.
        if (watched == m_captureWindow && !m_captureWindow->isVisible())
            followCaptureWindow(ScreenPlace::Away);
        break;
    case QEvent::Expose:
        // A window manager minimises by unmapping the window, which X reports as the end of
        // its exposure (and X drops a grab on it then); mapped again, it is exposed.
        if (!m_captureWindow.isNull() && watched == m_captureWindow->windowHandle()) {
            followCaptureWindow(m_captureWindow->windowHandle()->isExposed() ? ScreenPlace::OnScreen
                                                                             : ScreenPlace::Away);
            // Just shown, X refuses the grab until the window is viewable: try again now.
            if (m_grabber.isNull())
                updateGrab();
        }
        break;
    default:
        break;
    }
    return false;
}

bool KeyboardRelay::relayKey(QObject* receiver, QKeyEvent* event)
{
    PlatformKey key;
    key.x11KeyCode = event->nativeScanCode();
    key.qtKey = event->key();
    key.place =
        event->modifiers().testFlag(Qt::KeypadModifier) ? KeyPlace::Keypad : KeyPlace::MainBlock;
    const RelayStep step =
        m_state.Relay(key, event->type() == QEvent::KeyRelease ? KeyMotion::Up : KeyMotion::Down,
                      event->isAutoRepeat() ? KeyRepeat::AutoRepeat : KeyRepeat::First);
    m_lastKeyIndex = step.key;
    if (step.message)
        sendMessage(*step.message, step.key);

    if (step.disposition == KeyDisposition::PassOn) {
        // The lock keys go on to where they were going. A copy is sent past this filter so
        // that the event's propagation to parent widgets does not relay it again.
        std::unique_ptr<QEvent> copy(event->clone());
        m_state.BeginPassOn();
        QCoreApplication::sendEvent(receiver, copy.get());
        m_state.EndPassOn();
    }
    return true;
}

void SkinnedCaptureWindow::releaseRelay()
{
    if (relay() != nullptr)
        relay()->ReleaseFor(this);
}

void SkinnedCaptureWindow::showEvent(QShowEvent* event)
{
    SkinnedMacroWindow::showEvent(event);
    if (relay() != nullptr && focus().capture == bexlan::Capture::Recording)
        relay()->Claim(this);
    setFocus(Qt::OtherFocusReason);
}

void SkinnedCaptureWindow::done(int result)
{
    releaseRelay();
    SkinnedMacroWindow::done(result);
}

bool SkinnedCaptureWindow::event(QEvent* event)
{
    if (event->type() == KeyUpMessage) {
        showResponse(keyTaker().KeyUp());
        return true;
    }
    if (event->type() == KeyDownMessage) {
        if (relay() == nullptr)
            return true;
        if (StopsRecording(keyTaker().Held(), relay()->LastKeyIndex()))
            stopRecording();
        else
            showResponse(keyTaker().KeyDown(relay()->LastKeyIndex()));
        return true;
    }
    return SkinnedMacroWindow::event(event);
}

} // namespace bexlan
