#pragma once

#include "dialogs/macro_editor.h"
#include "gui/keyboard_relay.h"

#include <QTimer>

#include <optional>

namespace bexlan {

// The macro editor: records key combinations typed anywhere on the desktop (it holds the
// keyboard relay from the moment it shows until OK, cancel or close), adds mouse clicks,
// wheel steps and delays from its own buttons, and edits the event list. Minimised by the
// window manager, it records nothing (a combination held as it goes counts as released) and
// the keyboard is the desktop's until it is restored. The rules live in MacroEditor; this
// is their window.
class CMacro : public SkinnedCaptureWindow {
    Q_OBJECT
public:
    // The delay arrows repeat every 100 ms while held.
    static constexpr int kDelayRepeatMs = 100;

    CMacro(const MacroRecord& record, const MacroWindowContext& context, QWidget* parent = nullptr);
    ~CMacro() override;

    const MacroEditor& Editor() const { return m_editor; }
    const MacroRecord& Record() const { return m_editor.Record(); }
    EditorRegion HitRegion() const { return static_cast<EditorRegion>(hotRegion()); }
    bool DelayTimerActive() const { return m_delayTimer.isActive(); }

    void done(int result) override;
    // Every way out without OK: with a recording that would be lost, asks first.
    void reject() override;

    // Every text of the frame as it is drawn.
    std::vector<DrawnText> Texts() const;

protected:
    int regionAt(const QPoint& pos) const override;
    QRect regionRect(int region) const override;
    void followPointer(int region, const QPoint& pos) override;
    void pressRegion(int region, const QPoint& pos) override;
    void releaseRegion(int region, const QPoint& pos) override;
    void wheelEvent(QWheelEvent* event) override;
    void runRepeatTimer(RepeatTimer timer) override;
    void drawContents(QPainter& painter) override;
    KeyTaker& keyTaker() override { return m_editor; }
    // The keyboard and assistive technology.
    DialogKeyCommand keyCommand(NavKey key) const override;
    void activate(int region) override;
    std::vector<AccessibleControl> accessibleControls() const override;
    void performAccessibleAction(int id, ControlAction action) override;
    void step(int arrow, int times) override;
    void moveInList(int rows) override;

private:
    void drawButtonPictures(QPainter& painter);

    MacroEditor m_editor;
    QTimer m_delayTimer;
};

// Runs the editor modally on a copy of `record`. The edited record when the user ends with
// OK, also when it is empty (the caller keeps an empty macro out of the library); nullopt
// on cancel or close.
std::optional<MacroRecord> RunMacroEditor(QWidget* parent, const MacroRecord& record,
                                          const MacroWindowContext& context);

} // namespace bexlan
