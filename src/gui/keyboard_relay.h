#pragma once

#include "core/key_table.h"
#include "dialogs/held_combination.h"
#include "gui/skinned_dialog.h"
#include "keyboard/relay_state.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace bexlan {

// The two messages a capture window receives, sent synchronously: the key travels in
// LastKeyIndex(), not in the event.
inline constexpr QEvent::Type KeyDownMessage = static_cast<QEvent::Type>(QEvent::User + 1);
inline constexpr QEvent::Type KeyUpMessage = static_cast<QEvent::Type>(QEvent::User + 2);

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

    RelayMode HookPassThrough() const { return m_state.Mode(); }
    QWidget* CaptureWindow() const { return m_captureWindow; }
    KeyIndex LastKeyIndex() const { return m_lastKeyIndex; }

    // True while a desktop-wide keyboard grab is in force (X11 only).
    bool HoldsKeyboard() const { return m_grabber != nullptr; }
    // True while the capture window is claimed but away from the screen.
    bool CaptureWindowAway() const { return m_state.Away(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool relayKey(QObject* receiver, QKeyEvent* event);
    void followCaptureWindow(ScreenPlace place);
    void sendMessage(KeyMotion motion, KeyIndex key);
    void updateGrab();
    void scheduleGrabRetry();
    WindowPresence presence() const;
    void releaseGrab();

    RelayState m_state;
    QPointer<QWidget> m_captureWindow;
    // The key the message being sent carries.
    KeyIndex m_lastKeyIndex = kNoKey;
    QPointer<QWidget> m_grabber;
};

// A macro window that takes its keys from the relay: it holds the relay from the moment it
// shows until OK, cancel or close, and hands each key message to its model, drawing again
// what the model says. Shift+Esc lets go of the relay until the record area records again
// (Capture), so a keyboard alone can reach the window's buttons.
class SkinnedCaptureWindow : public SkinnedMacroWindow {
    Q_OBJECT
protected:
    using SkinnedMacroWindow::SkinnedMacroWindow;

    // The window's model, which takes the keys.
    virtual KeyTaker& keyTaker() = 0;

    // Hands the relay back. Each window calls it in its own destructor, while its drawing
    // still works: letting go of a desktop grab runs the event loop once.
    void releaseRelay();

    // The record area has the focus and Enter or Space was pressed on it: recording runs
    // again, with the relay claimed. Shift+Esc stopped it, handing the relay back
    // (gui/dialog_keys.cpp).
    void record() override;
    void stopRecording();

    // Every way out hands the keyboard back first.
    void done(int result) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace bexlan
