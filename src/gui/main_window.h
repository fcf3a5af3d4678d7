#pragma once

#include "control/main_controller.h"
#include "control/main_view.h"
#include "gui/busy_cursor.h"
#include "gui/command_windows.h"
#include "gui/fonts.h"
#include "gui/main_frame_painter.h"
#include "gui/modal_recall.h"
#include "gui/skinned_dialog.h"

#include <QImage>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace bexlan {

class DeviceWatcher;
class KeyboardRelay;
class SkinImages;

// What the main window works with; everything outlives the window.
struct MainWindowServices {
    SkinImages& skins;
    const Fonts& fonts;
    // The prompts, mouse, pointer settings, clock, paths and backups of the controller.
    MainServices controller;
    // The keys of the macro windows; null: they receive none.
    KeyboardRelay* relay = nullptr;
};

// The main window: a frameless, shaped, owner-drawn dialog over the MainController, which it
// builds once and which owns the settings, the macro library and the device for the whole
// run. Painting composes every frame from the controller's state; the pointer, the wheel,
// the keys and the language choice go to the controller, and the controller asks for repaints,
// the name entry, the page's controls, the keyboard focus and the end of the run through
// MainView.
class CBexlanDlg : public SkinnedDialog, public MainView {
    Q_OBJECT
public:
    explicit CBexlanDlg(const MainWindowServices& services, QWidget* parent = nullptr);
    ~CBexlanDlg() override;

    // Shapes and centres the window, then lets the controller start in `language` (nullopt:
    // the one last chosen): see MainController::initialise. Messages of the read-back go
    // through the prompts before the window shows. The mask is taken at `ratio` (nullopt: the
    // window's own), the density the first frame is drawn at.
    void initialise(std::optional<Language> language = std::nullopt,
                    std::optional<qreal> ratio = std::nullopt);

    MainController& controller() { return m_controller; }
    MainWindowState& state() { return m_controller.state(); }
    const MainWindowState& state() const { return m_controller.state(); }

    // The child controls: the macro name entry over NameEditPlace and the language choice.
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QComboBox* LanguageCombo() const { return m_languageCombo; }

    // A frame at `ratio` for the caller to keep (and draw on): composed with the mask's
    // colour outside, then handed over, so that it is not copied; the next frame is made anew.
    QImage takeFrame(qreal ratio);
    // What a tooltip says at `pos` of the window; empty where there is none.
    QString toolTipAt(const QPoint& pos) const;

    // MainView.
    void invalidateRegion(int region) override { SkinnedDialog::invalidateRegion(region); }
    // The next paint recomposes the whole frame.
    void invalidateAll() override;
    std::string nameText() const override;
    void setNameText(std::string_view text) override;
    bool nameTyped() const override;
    void showPageControls(Page page) override;
    void showLanguage(Language language) override;
    void focusControl(int id) override;
    void minimise() override;
    void end(WindowEnd how) override;
    void setBusy(bool busy) override;
    void watchMouseArrivals(std::unique_ptr<DeviceEventSource> source) override;

    // SkinnedDialog: assistive technology.
    std::vector<AccessibleControl> accessibleControls() const override;
    void performAccessibleAction(int id, ControlAction action) override;
    QWidget* controlWidget(int id) const override;

    // Escape and the desktop's close request: the window ends once the controller lets it,
    // which asks first when changes would be lost.
    void reject() override;

protected:
    // The frame without the child controls.
    const QImage& composeFrameAt(qreal ratio, Outside outside) override;
    PointerState& pointer() override { return m_controller.state(); }
    int regionAt(const QPoint& pos) const override;
    QRect regionRect(int region) const override;
    // HotMacroRow follows the pointer over the macro list.
    void followPointer(int region, const QPoint& pos) override;
    void releaseRegion(int region, const QPoint& pos) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A click on the mouse status, when it does something, is its own and starts no drag.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Tab, Shift+Tab, Ctrl+Tab, the arrows, Space, Enter and the Menu key on the face go to
    // the controller, which moves the focus or acts on the focused control.
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QRect focusRingRect() const override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createControls();
    void onLanguageChosen(int index);

    MainWindowServices m_services;
    QtCommandWindows m_windows;
    MainController m_controller;
    MainFramePainter m_painter;
    QImage m_frame;
    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_languageCombo = nullptr;
    // Names the language box for assistive technology, which on Linux reads a combo box's
    // label from a buddy and its name from the item shown; never shown.
    QLabel* m_languageLabel = nullptr;
    DeviceWatcher* m_watcher = nullptr;
    std::optional<BusyCursor> m_busy;
    // The left button went down on a mouse status that acts on a click.
    bool m_statusPressed = false;
    // A click on this window while a modal window over it is minimised brings that back.
    MinimisedModalRecall m_modalRecall;
};

} // namespace bexlan
