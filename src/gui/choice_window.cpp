#include "gui/choice_window.h"

#include "dispatch/window_regions.h"
#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "look/skin_surfaces.h"
#include "text/macro_event_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace bexlan {

namespace {

// Names sit one pixel lower than the preview's rows and start inside the list's edge.
constexpr int kNameInset = 2;
constexpr int kNameTop = kListTop + 1;

QRect chooserRect(ChooserRegion region)
{
    return ToQRect(ChooserRegionRect(region));
}

int listRow(int y, int firstRow)
{
    return (y - kListTop) / kListRowHeight + firstRow;
}

} // namespace

CChoice::CChoice(const MacroLibrary& library, const MacroWindowContext& context, QWidget* parent)
    : SkinnedMacroWindow(context, MacroMask, MacroChoice, context.fonts.SmallFont,
                         QSize(kMacroWindowSize.width, kMacroWindowSize.height),
                         kChooserRegionCount, parent),
      m_chooser(library)
{
    setObjectName(QStringLiteral("CChoice"));
    setWindowTitle(text(TextTable::ChooserTextTable, RegionIndex(ChooserRegion::ListHeader)));
}

void CChoice::showEvent(QShowEvent* event)
{
    SkinnedMacroWindow::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

int CChoice::regionAt(const QPoint& pos) const
{
    return RegionIndex(ChooserRegionAt(pos.x(), pos.y()));
}

QRect CChoice::regionRect(int region) const
{
    return chooserRect(static_cast<ChooserRegion>(region));
}

void CChoice::followPointer(int region, const QPoint& pos)
{
    const int hoverEvent = m_chooser.HoverEvent();
    const int hoverMacro = m_chooser.HoverMacro();
    m_chooser.ResetHover();
    if (region == RegionIndex(ChooserRegion::EventPreview))
        m_chooser.HoverEventRow(listRow(pos.y(), m_chooser.FirstEventRow()));
    else if (region == RegionIndex(ChooserRegion::MacroList))
        m_chooser.HoverMacroRow(listRow(pos.y(), m_chooser.FirstMacroRow()));
    if (m_chooser.HoverEvent() != hoverEvent)
        update(chooserRect(ChooserRegion::EventPreview));
    if (m_chooser.HoverMacro() != hoverMacro)
        update(chooserRect(ChooserRegion::MacroList));
}

void CChoice::releaseRegion(int region, const QPoint&)
{
    switch (static_cast<ChooserRegion>(region)) {
    case ChooserRegion::MacroList:
        if (m_chooser.HoverMacro() != m_chooser.ChosenMacro()) {
            m_chooser.ClickMacroList();
            update();
        }
        break;
    case ChooserRegion::CloseBox:
    case ChooserRegion::Cancel:
        reject();
        return;
    case ChooserRegion::Ok:
        accept();
        return;
    default:
        break;
    }
    invalidateRegion(region);
}

void CChoice::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    const QPoint pos = event->position().toPoint();
    const ChooserRegion region = ChooserRegionAt(pos.x(), pos.y());
    // One row per wheel message, however far the wheel turned.
    if (region == ChooserRegion::MacroList && m_chooser.ScrollMacroList(delta))
        update(chooserRect(ChooserRegion::MacroList));
    else if (region == ChooserRegion::EventPreview && m_chooser.ScrollPreview(delta))
        update(chooserRect(ChooserRegion::EventPreview));
    event->accept();
}

void CChoice::keyReleaseEvent(QKeyEvent* event)
{
    // A held arrow moves once, as its single release does.
    if (event->isAutoRepeat() || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        SkinnedMacroWindow::keyReleaseEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Up)
        m_chooser.ChoosePrevious();
    else
        m_chooser.ChooseNext();
    update();
    event->accept();
}

void CChoice::drawContents(QPainter& painter)
{
    painter.drawImage(QPoint(kMacroTitlePosition.x, kMacroTitlePosition.y),
                      skin(MacroSelectFirst + static_cast<int>(language())));
    if (hotRegion() >= RegionIndex(ChooserRegion::MinimiseBox) && hotRegion() < kChooserRegionCount)
        drawSkinPart(painter, MacroDown, regionRect(hotRegion()));
    DrawTexts(painter, Texts());
}

std::vector<DrawnText> CChoice::Texts() const
{
    std::vector<DrawnText> texts;
    const QFont& small = fonts().SmallFont;
    const QColor white(kWhiteText);
    const QColor grey(kGreyText);
    const int oneLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    texts.push_back({chooserRect(ChooserRegion::ListHeader), oneLine,
                     FromUtf8(m_chooser.MacroListHeader(language())), small, white,
                     ChooserTextBackground(ChooserRegion::ListHeader, SkinLook::Normal)});
    texts.push_back({chooserRect(ChooserRegion::PreviewHeader), oneLine,
                     FromUtf8(m_chooser.PreviewHeader(language())), small, white,
                     ChooserTextBackground(ChooserRegion::PreviewHeader, SkinLook::Normal)});

    const Rect list = ChooserRegionRect(ChooserRegion::MacroList);
    const int firstMacro = m_chooser.FirstMacroRow();
    for (int row = 0; row < m_chooser.ListedMacroRows(); ++row) {
        const int slot = firstMacro + row;
        const bool lit = slot == m_chooser.HoverMacro() || slot == m_chooser.ChosenMacro();
        const QRect rect(
            QPoint(list.left + kNameInset, kNameTop + row * kListRowHeight),
            QPoint(list.right - kNameInset - 1, kNameTop + (row + 1) * kListRowHeight - 1));
        texts.push_back({rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         FromUtf8(m_chooser.Name(slot)), small, lit ? white : grey, ListFill()});
    }

    const Rect previewArea = ChooserRegionRect(ChooserRegion::EventPreview);
    const MacroRecord& preview = m_chooser.Preview();
    const int firstEvent = m_chooser.FirstEventRow();
    for (int row = 0; row < m_chooser.ListedEventRows(); ++row) {
        const int event = firstEvent + row;
        const QRect rect(QPoint(previewArea.left, kListTop + row * kListRowHeight),
                         QPoint(previewArea.right - 1, kListTop + (row + 1) * kListRowHeight - 1));
        texts.push_back({rect, oneLine | Qt::TextExpandTabs,
                         FromUtf8(MacroEventText(preview.events[static_cast<size_t>(event)],
                                                 event + 1, ChooserEventTexts, language())),
                         small, event == m_chooser.HoverEvent() ? white : grey, ListFill()});
    }

    for (int region = RegionIndex(ChooserRegion::MinimiseBox); region < kChooserRegionCount;
         ++region) {
        const QString label = text(TextTable::ChooserTextTable, region);
        if (label.isEmpty())
            continue;
        const bool hot = region == hotRegion();
        texts.push_back({regionRect(region), Qt::AlignCenter | Qt::TextSingleLine, label,
                         fonts().LargeFont, hot ? white : QColor(kBlueText),
                         ChooserTextBackground(static_cast<ChooserRegion>(region),
                                               hot ? SkinLook::Hot : SkinLook::Normal)});
    }
    return texts;
}

std::optional<MacroRecord> RunMacroChooser(QWidget* parent, const MacroLibrary& library,
                                           const MacroWindowContext& context)
{
    CChoice window(library, context, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.Preview();
}

} // namespace bexlan
