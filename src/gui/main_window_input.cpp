// The main window's regions under the pointer, its releases, the wheel and the Space key.
#include "gui/main_window.h"

#include "gui/qt_strings.h"
#include "text/app_texts.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace bexlan {

int CBexlanDlg::regionAt(const QPoint& pos) const
{
    return bexlan::HitTest(m_controller.state().CurrentPage, pos.x(), pos.y());
}

void CBexlanDlg::followPointer(int region, const QPoint& pos)
{
    m_controller.pointerAt(region, FromQPoint(pos));
}

void CBexlanDlg::releaseRegion(int region, const QPoint& pos)
{
    m_controller.release(region, FromQPoint(pos));
}

void CBexlanDlg::wheelEvent(QWheelEvent* event)
{
    if (!m_controller.wheel(event->angleDelta().y())) {
        SkinnedDialog::wheelEvent(event);
        return;
    }
    event->accept();
}

void CBexlanDlg::keyReleaseEvent(QKeyEvent* event)
{
    // Only a Space released on the face itself repeats the last click: not one typed into
    // the name entry or the language box, and not the releases of auto-repeat.
    const bool onFace =
        QApplication::focusWidget() == this || QApplication::focusWidget() == nullptr;
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && onFace) {
        m_controller.repeatLastClick();
        event->accept();
        return;
    }
    SkinnedDialog::keyReleaseEvent(event);
}

QString CBexlanDlg::toolTipAt(const QPoint& pos) const
{
    // The status of the virtual mouse names the file its memory is in.
    const std::optional<std::filesystem::path>& memory = m_services.controller.virtualMouseState;
    if (memory && MouseStatusText(state(), m_services.fonts).rect.contains(pos)) {
        return FromUtf8(
            FormatAppText(AppTextId::VirtualMouseMemory, state().LanguageIndex, memory->string()));
    }
    return {};
}

bool CBexlanDlg::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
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
