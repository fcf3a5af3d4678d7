#pragma once

#include "dialogs/macro_chooser.h"
#include "gui/skinned_dialog.h"

#include <optional>

namespace bexlan {

// The macro chooser: the library's macros by name with a preview of the one under
// selection, picked with the mouse or the arrow keys. It only reads the library, and it
// leaves the keyboard relay alone, so it gets ordinary key events.
class CChoice : public SkinnedMacroWindow {
    Q_OBJECT
public:
    CChoice(const MacroLibrary& library, const MacroWindowContext& context,
            QWidget* parent = nullptr);

    const MacroChooser& Chooser() const { return m_chooser; }
    // The chosen macro's record: the result on OK.
    const MacroRecord& Preview() const { return m_chooser.Preview(); }
    ChooserRegion HitRegion() const { return static_cast<ChooserRegion>(hotRegion()); }

    // Every text of the frame as it is drawn.
    std::vector<DrawnText> Texts() const;

protected:
    void showEvent(QShowEvent* event) override;
    int regionAt(const QPoint& pos) const override;
    QRect regionRect(int region) const override;
    void followPointer(int region, const QPoint& pos) override;
    void releaseRegion(int region, const QPoint& pos) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void drawContents(QPainter& painter) override;
    // The keyboard and assistive technology.
    DialogKeyCommand keyCommand(NavKey key) const override;
    void activate(int region) override;
    std::vector<AccessibleControl> accessibleControls() const override;
    void performAccessibleAction(int id, ControlAction action) override;

private:
    MacroChooser m_chooser;
};

// Runs the chooser modally over `library`, which must not change meanwhile. A copy of the
// chosen macro's record on OK (slot 0's, empty or not, when the user chose nothing);
// nullopt on cancel or close.
std::optional<MacroRecord> RunMacroChooser(QWidget* parent, const MacroLibrary& library,
                                           const MacroWindowContext& context);

} // namespace bexlan
