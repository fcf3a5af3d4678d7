#pragma once

#include "dialogs/key_capture.h"
#include "gui/keyboard_relay.h"

#include <optional>

namespace bexlan {

// The key-combination window: the user presses a combination anywhere on the desktop and
// confirms it with OK. It holds the keyboard relay from the moment it shows until OK or
// cancel, so every key it sees is recorded instead of acting. Like the macro editor, while
// the window manager keeps it minimised it captures nothing and keeps the combination it
// shows; restored, it captures again.
class CSingleKey : public SkinnedCaptureWindow {
    Q_OBJECT
public:
    explicit CSingleKey(const MacroWindowContext& context, QWidget* parent = nullptr);
    ~CSingleKey() override;

    // The captured combination: at most six keys, so it always ends with a 0.
    const KeyCapture& Capture() const { return m_capture; }
    const KeyCombination& HeldKeys() const { return m_capture.HeldKeys(); }
    int HeldKeyCount() const { return m_capture.HeldKeyCount(); }
    // The button under the pointer: Ok, Cancel or None.
    KeyWindowRegion HotButton() const { return static_cast<KeyWindowRegion>(hotRegion()); }

    // Every text of the frame as it is drawn.
    std::vector<DrawnText> Texts() const;

protected:
    // Only the buttons are regions to the pointer: a press anywhere else drags the window.
    int regionAt(const QPoint& pos) const override;
    QRect regionRect(int region) const override;
    void followPointer(int region, const QPoint& pos) override;
    void releaseRegion(int region, const QPoint& pos) override;
    void drawContents(QPainter& painter) override;
    KeyTaker& keyTaker() override { return m_capture; }
    // The keyboard and assistive technology.
    DialogKeyCommand keyCommand(NavKey key) const override;
    void activate(int region) override;
    std::vector<AccessibleControl> accessibleControls() const override;
    void performAccessibleAction(int id, ControlAction action) override;

private:
    KeyCapture m_capture;
};

// Runs the key-combination window modally. The combination when the user ends with OK
// after pressing at least one key; nullopt for cancel and for OK with nothing captured, in
// which cases the button keeps its function.
std::optional<KeyCombination> RunKeyCombinationWindow(QWidget* parent,
                                                      const MacroWindowContext& context);

} // namespace bexlan
