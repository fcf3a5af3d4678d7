// The main window's regions under the pointer, its releases, the wheel and the Space key.
#include "gui/main_window.h"

#include "gui/click_dispatcher.h"
#include "rules/macro_list_rules.h"
#include "rules/slider_rules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace bexlan {

int CBexlanDlg::regionAt(const QPoint& pos) const
{
    return bexlan::HitTest(m_state->CurrentPage, pos.x(), pos.y());
}

void CBexlanDlg::followPointer(int region, const QPoint& pos)
{
    // Kept alive while it is walked: the span of regions points into it.
    const RepaintList changed =
        HoverMacroList(m_state->library, m_state->macroList, region, pos.y());
    for (int list : changed.regions()) {
        invalidateRegion(list);
    }
}

void CBexlanDlg::releaseRegion(int region, const QPoint& pos)
{
    if (const std::optional<Slider> slider = SliderOfTrack(region)) {
        m_state->settings.RegionValues[static_cast<size_t>(slider->value)] =
            SliderValueAt(*slider, pos.x());
        invalidateRegion(slider->track);
        invalidateRegion(slider->value);
        return;
    }
    m_dispatcher->dispatch(region);
    if (region < kNoRegion) {
        m_state->LastClickedRegion = region;
    }
}

void CBexlanDlg::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (m_state->HotRegion != MacroList || delta == 0) {
        SkinnedDialog::wheelEvent(event);
        return;
    }
    if (ScrollMacroList(m_state->library, m_state->macroList, delta)) {
        invalidateRegion(MacroList);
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
        if (m_state->LastClickedRegion < kNoRegion) {
            m_dispatcher->dispatch(m_state->LastClickedRegion);
        }
        event->accept();
        return;
    }
    SkinnedDialog::keyReleaseEvent(event);
}

} // namespace bexlan
