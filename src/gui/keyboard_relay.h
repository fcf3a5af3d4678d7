#pragma once

#include "core/key_table.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QKeyEvent;

namespace bexlan {

// The two messages a capture window receives, sent synchronously: the key travels in
// LastKeyIndex(), not in the event.
inline constexpr QEvent::Type KeyDownMessage = static_cast<QEvent::Type>(QEvent::User + 1);
inline constexpr QEvent::Type KeyUpMessage = static_cast<QEvent::Type>(QEvent::User + 2);

// HookPassThrough: 1 passes every key on; 0 relays keys to the capture window and swallows
// them.
enum class RelayMode : int { Capture = 0, PassThrough = 1 };

// The keyboard hook of this system: an application-wide key filter. While a capture window
// holds it, every key event becomes a key-table row (LastKeyIndex), is sent to the capture
// window as KeyDownMessage or KeyUpMessage and is swallowed, except the three lock keys;
// auto-repeat sends further KeyDownMessages. On X11 the capture window grabs the keyboard
// of the whole desktop meanwhile, so no other program and no desktop shortcut sees the keys;
// on Wayland keys are captured while one of our windows has the focus.
//
// While the capture window is away from the screen (hidden, or minimised by a window
// manager, which unmaps it) nothing is captured: the grab is let go, keys go wherever the
// desktop sends them, and keys held as it went get their KeyUpMessage then, since their
// release happens out of its sight. Back on screen, it captures again. A minimise that no
// window manager carries out leaves the window on screen, and capturing.
//
// One relay is installed for the program's life (at start-up, removed at the end) and
// handed to the capture windows in their MacroWindowContext. Without one they simply receive
// no keys.
class KeyboardRelay : public QObject {
    Q_OBJECT
public:
    // Installs this relay on the application. Needs a QApplication.
    KeyboardRelay();
    ~KeyboardRelay() override;
    KeyboardRelay(const KeyboardRelay&) = delete;
    KeyboardRelay& operator=(const KeyboardRelay&) = delete;

    // A capture window opens: HookPassThrough 0, CaptureWindow = window.
    void Claim(QWidget* window);
    // Its OK, cancel or close: HookPassThrough 1 and the desktop grab is let go. The capture
    // window stays recorded but receives nothing more.
    void Release();
    // Release() when `window` holds the relay; nothing otherwise.
    void ReleaseFor(QWidget* window);

    RelayMode HookPassThrough() const { return m_mode; }
    QWidget* CaptureWindow() const { return m_captureWindow; }
    KeyIndex LastKeyIndex() const { return m_lastKeyIndex; }

    // True while a desktop-wide keyboard grab is in force (X11 only).
    bool HoldsKeyboard() const { return m_grabber != nullptr; }
    // True while the capture window is claimed but away from the screen.
    bool CaptureWindowAway() const { return m_captureAway; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool relayKey(QObject* receiver, QKeyEvent* event);
    void followCaptureWindow(bool away);
    void releaseHeldKeys();
    void updateGrab();
    void scheduleGrabRetry();
    QWidget* wantedGrabber() const;
    void releaseGrab();

    RelayMode m_mode = RelayMode::PassThrough;
    QPointer<QWidget> m_captureWindow;
    bool m_captureAway = false;
    KeyIndex m_lastKeyIndex = kNoKey;
    // Keys relayed down and not up yet.
    std::vector<KeyIndex> m_heldKeys;
    bool m_keyCodesAreX11 = false;
    bool m_desktopGrab = false;
    // Set while a passed-on lock key is forwarded, so that it is not relayed twice.
    bool m_forwarding = false;
    bool m_retryPending = false;
    int m_grabAttempts = 0;
    QPointer<QWidget> m_grabber;
};

} // namespace bexlan
