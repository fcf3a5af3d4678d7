// The main window's regions under the pointer, its releases, the wheel and the keyboard.
#include "gui/main_window.h"

#include "control/mouse_status_line.h"
#include "dispatch/focus_order.h"
#include "gui/accessibility.h"
#include "gui/qt_strings.h"
#include "text/app_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QWheelEvent>

namespace bexlan {

int CBexlanDlg::regionAt(const QPoint& pos) const
{
    // The hit test uses the page shown now, read from the controller's state at each call.
    return bexlan::HitTest(m_controller.state().CurrentPage, pos.x(), pos.y());
}

void CBexlanDlg::followPointer(int region, const QPoint& pos)
{
    m_controller.pointerAt(region, FromQPoint(pos));
}

void CBexlanDlg::releaseRegion(int region, const QPoint& pos)
{
    // A click takes the keyboard focus to its control without showing the ring, so Tab goes
    // on from there and Space acts on it again.
    const MainWindowState& state = m_controller.state();
    // Only a region that is a focus stop on this page under the current settings moves the focus;
    // other regions give kNoRegion and leave it alone. The focus moves before the release acts, so
    // the release runs with it already on the clicked control.
    if (const int stop = MainFocusStopOf(state.settings, state.CurrentPage, region);
        stop != kNoRegion) {
        m_controller.focusControl(stop, false);
    }
    m_controller.release(region, FromQPoint(pos));
}

void CBexlanDlg::wheelEvent(QWheelEvent* event)
{
    // The controller reports whether it used the turn; an unused one goes to SkinnedDialog instead
    // of being accepted here.
    if (!m_controller.wheel(event->angleDelta().y())) {
        SkinnedDialog::wheelEvent(event);
        return;
    }
    event->accept();
}

void CBexlanDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    SkinnedDialog::mouseDoubleClickEvent(event);
    // The base handler runs first; the double click then acts on HotRegion, the region last lit
    // under the pointer, not on a fresh hit test of the event's position.
    if (event->button() == Qt::LeftButton) {
        m_controller.doubleClick(state().HotRegion);
    }
}

void CBexlanDlg::mousePressEvent(QMouseEvent* event)
{
    // The status rectangle is measured anew with the window's fonts, so it follows the text's
    // current width; any other press goes to SkinnedDialog, where a drag may begin.
    if (event->button() == Qt::LeftButton && MouseStatusClickable(state()) &&
        MouseStatusText(state(), m_services.fonts).rect.contains(event->position().toPoint())) {
        m_statusPressed = true;
        event->accept();
        return;
    }
    SkinnedDialog::mousePressEvent(event);
}

void CBexlanDlg::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is claimed whenever the press was, even off the text, so SkinnedDialog never
    // gets a release without its press; the click counts only when the release is back inside the
    // text, so sliding away cancels it.
    if (event->button() == Qt::LeftButton && m_statusPressed) {
        m_statusPressed = false;
        event->accept();
        if (MouseStatusText(state(), m_services.fonts).rect.contains(event->position().toPoint())) {
            m_controller.mouseStatusClicked();
        }
        return;
    }
    SkinnedDialog::mouseReleaseEvent(event);
}

void CBexlanDlg::keyPressEvent(QKeyEvent* event)
{
    const std::optional<NavKey> key = NavKeyOf(*event);
    // Keys typed into the name entry or the language box stay theirs, but Ctrl+Tab.
    const bool onFace =
        QApplication::focusWidget() == this || QApplication::focusWidget() == nullptr;
    const bool pageKey = key == NavKey::NextPage || key == NavKey::PreviousPage;
    // A held Space or Enter sends no repeats, so one press acts once; keys the controller declines
    // fall through to SkinnedDialog.
    if (key && (onFace || pageKey) &&
        !(event->isAutoRepeat() && (key == NavKey::Space || key == NavKey::Enter))) {
        if (m_controller.key(*key)) {
            event->accept();
            return;
        }
    }
    SkinnedDialog::keyPressEvent(event);
}

bool CBexlanDlg::focusNextPrevChild(bool next)
{
    // Qt's own child traversal is replaced by the controller's focus order, whose answer tells Qt
    // whether the move was taken.
    return m_controller.key(next ? NavKey::Tab : NavKey::BackTab);
}

QRect CBexlanDlg::focusRingRect() const
{
    const MainWindowState& state = m_controller.state();
    if (!state.FocusVisible) {
        return {};
    }
    // A stop that is a real widget uses that widget's geometry, and gets no ring while the widget
    // is hidden.
    if (QWidget* own = controlWidget(state.FocusStop)) {
        return own->isVisible() ? own->geometry() : QRect();
    }
    // Any other stop must be a drawn region of the current page; past kRegionCount or off the page
    // it has no ring.
    if (state.FocusStop >= kRegionCount || !RegionOnPage(state.FocusStop, state.CurrentPage)) {
        return {};
    }
    return ToQRect(RegionRect(state.FocusStop));
}

void CBexlanDlg::focusControl(int id)
{
    // The name entry and language box take real keyboard focus; every other stop is drawn, so the
    // dialog itself holds the focus, set only when it does not have it already.
    if (QWidget* own = controlWidget(id)) {
        own->setFocus(Qt::TabFocusReason);
    } else if (QApplication::focusWidget() != this) {
        setFocus(Qt::TabFocusReason);
    }
}

std::vector<AccessibleControl> CBexlanDlg::accessibleControls() const
{
    std::vector<AccessibleControl> controls = m_controller.accessibleControls();
    for (const AccessibleControl& control : controls) {
        // The language box's name is copied into the hidden label each time the list is asked for,
        // so the label follows the language in use.
        if (control.id == kLanguageChoice) {
            m_languageLabel->setText(QString::fromStdString(control.name));
        }
    }
    return controls;
}

void CBexlanDlg::performAccessibleAction(int id, ControlAction action)
{
    m_controller.performAction(id, action);
}

QWidget* CBexlanDlg::controlWidget(int id) const
{
    if (id == kLanguageChoice) {
        return m_languageCombo;
    }
    if (id == NameEditPlace) {
        return m_nameEdit;
    }
    return nullptr;
}

QString CBexlanDlg::toolTipAt(const QPoint& pos) const
{
    // Outside the status text there is no tip; inside it the cases are tried in order: a clickable
    // unread mouse, then a virtual mouse's memory file, then no mouse at all.
    if (!MouseStatusText(state(), m_services.fonts).rect.contains(pos)) {
        return {};
    }
    const Language language = state().LanguageIndex;
    // A click reads an unread mouse again.
    if (state().MouseNotRead && MouseStatusClickable(state())) {
        return FromUtf8(AppText(AppTextId::ReadMouseAgainHint, language));
    }
    // The status of the virtual mouse names the file its memory is in.
    const std::optional<std::filesystem::path>& memory = m_services.controller.virtualMouseState;
    if (memory) {
        return FromUtf8(FormatAppText(AppTextId::VirtualMouseMemory, language, memory->string()));
    }
    // Without a mouse: how to try the program without one.
    if (state().mouseStatus == MouseStatus::NoMouse) {
        return FromUtf8(AppText(AppTextId::TryVirtualMouse, language));
    }
    return {};
}

bool CBexlanDlg::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Every ToolTip event is handled here; an empty text hides a tip still showing, so moving
        // off the status text clears it.
        if (const QString tip = toolTipAt(help->pos()); !tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return SkinnedDialog::event(event);
}

} // namespace bexlan
