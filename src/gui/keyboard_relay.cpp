#include "gui/keyboard_relay.h"

#include "keyboard/key_translation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

namespace bexlan {

namespace {

// A window that was just shown is not viewable yet, and X refuses a grab on it until it
// is; another program may also hold a grab for a moment. Try again for about five seconds.
constexpr int kGrabRetryMs = 20;
constexpr int kMaxGrabAttempts = 250;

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
{
    const QString platform = QGuiApplication::platformName();
    // X11 and Wayland both give X key codes (evdev + 8), which name the physical key.
    m_keyCodesAreX11 =
        platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    // Only X lets a client take the keyboard from the whole desktop.
    m_desktopGrab = platform == QLatin1String("xcb");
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
    m_mode = RelayMode::Capture;
    m_captureWindow = window;
    // Claimed as it shows: on screen, or about to be.
    m_captureAway = false;
    m_heldKeys.clear();
    m_grabAttempts = 0;
    updateGrab();
}

void KeyboardRelay::Release()
{
    m_mode = RelayMode::PassThrough;
    m_captureAway = false;
    m_heldKeys.clear();
    releaseGrab();
}

void KeyboardRelay::ReleaseFor(QWidget* window)
{
    if (m_mode == RelayMode::Capture && m_captureWindow == window)
        Release();
}

QWidget* KeyboardRelay::wantedGrabber() const
{
    if (!m_desktopGrab || m_mode != RelayMode::Capture || m_captureWindow.isNull() || m_captureAway)
        return nullptr;
    return m_captureWindow;
}

void KeyboardRelay::updateGrab()
{
    QWidget* wanted = wantedGrabber();
    if (wanted == m_grabber)
        return;
    releaseGrab();
    if (wanted == nullptr)
        return;
    if (grabWith(*wanted)) {
        m_grabber = wanted;
        m_grabAttempts = 0;
    } else {
        scheduleGrabRetry();
    }
}

void KeyboardRelay::followCaptureWindow(bool away)
{
    if (away == m_captureAway)
        return;
    m_captureAway = away;
    m_grabAttempts = 0;
    updateGrab();
    if (away)
        releaseHeldKeys();
}

void KeyboardRelay::releaseHeldKeys()
{
    const std::vector<KeyIndex> held = std::exchange(m_heldKeys, {});
    for (KeyIndex key : held) {
        if (m_captureWindow.isNull())
            return;
        m_lastKeyIndex = key;
        QEvent message(KeyUpMessage);
        QCoreApplication::sendEvent(m_captureWindow, &message);
    }
}

void KeyboardRelay::scheduleGrabRetry()
{
    if (m_retryPending || ++m_grabAttempts > kMaxGrabAttempts)
        return;
    m_retryPending = true;
    QTimer::singleShot(kGrabRetryMs, this, [this] {
        m_retryPending = false;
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
    const bool claimed = m_mode == RelayMode::Capture && !m_captureWindow.isNull();
    const bool capturing = claimed && !m_captureAway;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut of any window fires; the key press follows.
        if (capturing && !m_forwarding) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (capturing && !m_forwarding)
            return relayKey(watched, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::Hide:
        // Minimising sends one too, but the window stays visible to Qt, and whether it left
        // the screen shows in its exposure.
        if (claimed && watched == m_captureWindow && !m_captureWindow->isVisible())
            followCaptureWindow(true);
        break;
    case QEvent::Expose:
        // A window manager minimises by unmapping the window, which X reports as the end of
        // its exposure (and X drops a grab on it then); mapped again, it is exposed.
        if (claimed && watched == m_captureWindow->windowHandle()) {
            followCaptureWindow(!m_captureWindow->windowHandle()->isExposed());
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
    const bool release = event->type() == QEvent::KeyRelease;
    PlatformKey key;
    key.x11KeyCode = m_keyCodesAreX11 ? event->nativeScanCode() : 0;
    key.qtKey = event->key();
    key.place =
        event->modifiers().testFlag(Qt::KeypadModifier) ? KeyPlace::Keypad : KeyPlace::MainBlock;
    const RelayedKey relayed = TranslateKey(key);
    m_lastKeyIndex = relayed.index;

    // Auto-repeat arrives as a release and a press; a held key sends only presses.
    if (!(release && event->isAutoRepeat())) {
        const auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), relayed.index);
        if (release && held != m_heldKeys.end())
            m_heldKeys.erase(held);
        else if (!release && held == m_heldKeys.end())
            m_heldKeys.push_back(relayed.index);
        QEvent message(release ? KeyUpMessage : KeyDownMessage);
        QCoreApplication::sendEvent(m_captureWindow, &message);
    }

    if (relayed.disposition == KeyDisposition::PassOn) {
        // The lock keys go on to where they were going. A copy is sent past this filter so
        // that the event's propagation to parent widgets does not relay it again.
        std::unique_ptr<QEvent> copy(event->clone());
        m_forwarding = true;
        QCoreApplication::sendEvent(receiver, copy.get());
        m_forwarding = false;
    }
    return true;
}

} // namespace bexlan
