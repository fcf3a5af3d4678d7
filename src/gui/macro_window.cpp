#include "gui/macro_window.h"

#include "gui/drawing.h"
#include "gui/keyboard_relay.h"
#include "gui/skin_images.h"
#include "rules/window_regions.h"
#include "text/app_texts.h"
#include "text/macro_event_text.h"

#include <QPainter>
#include <QWheelEvent>

#include <array>
#include <string>

namespace bexlan {

namespace {

// Labels of the check boxes start right of the box itself.
constexpr int kCheckLabelIndent = 18;
// The button pictures hold three looks stacked: normal, on (a ticked box), under the pointer.
enum Look : int { NormalLook = 0, OnLook = 1, HotLook = 2 };
constexpr int kLookCount = 3;
// The records counter of a macro too long for a button.
constexpr QRgb kWarningText = qRgb(250, 120, 0);

// MacroMouseDown data[0] of the mouse button regions, LeftButton to ButtonFour.
constexpr std::array<uint8_t, 5> kButtonBits{
    kMacroLeftButton, kMacroRightButton, kMacroMiddleButton, kMacroButtonFive, kMacroButtonFour};

QRect editorRect(EditorRegion region)
{
    return ToQRect(EditorRegionRect(region));
}

// Row `row` of the event list, counted from the list's top.
QRect listRowRect(int row)
{
    const Rect list = EditorRegionRect(EditorRegion::EventList);
    return QRect(QPoint(list.left, kListTop + row * kListRowHeight),
                 QPoint(list.right - 1, kListTop + (row + 1) * kListRowHeight - 1));
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CMacro::CMacro(const MacroRecord& record, const MacroWindowContext& context, QWidget* parent)
    : SkinnedMacroWindow(context, MacroMask, MacroNormal, context.fonts.SmallFont,
                         QSize(kMacroWindowSize.width, kMacroWindowSize.height), kEditorRegionCount,
                         parent),
      m_editor(record)
{
    setObjectName(QStringLiteral("CMacro"));
    setWindowTitle(text(TextTable::RegionLabelTable, EditMacroButton).trimmed());
    m_delayTimer.setInterval(kDelayRepeatMs);
    connect(&m_delayTimer, &QTimer::timeout, this, &CMacro::onDelayTick);
}

CMacro::~CMacro()
{
    if (relay() != nullptr)
        relay()->ReleaseFor(this);
}

void CMacro::showEvent(QShowEvent* event)
{
    SkinnedMacroWindow::showEvent(event);
    if (relay() != nullptr)
        relay()->Claim(this);
    setFocus(Qt::OtherFocusReason);
}

void CMacro::done(int result)
{
    m_delayTimer.stop();
    // Every way out hands the keyboard back first.
    if (relay() != nullptr)
        relay()->ReleaseFor(this);
    SkinnedMacroWindow::done(result);
}

bool CMacro::event(QEvent* event)
{
    if (event->type() == KeyDownMessage || event->type() == KeyUpMessage) {
        if (event->type() == KeyUpMessage)
            m_editor.KeyUp();
        else if (relay() != nullptr)
            m_editor.KeyDown(relay()->LastKeyIndex());
        update(editorRect(EditorRegion::EventList));
        return true;
    }
    return SkinnedMacroWindow::event(event);
}

int CMacro::regionAt(const QPoint& pos) const
{
    return RegionIndex(EditorRegionAt(pos.x(), pos.y()));
}

QRect CMacro::regionRect(int region) const
{
    return editorRect(static_cast<EditorRegion>(region));
}

void CMacro::followPointer(int region, const QPoint& pos)
{
    const int hoverRow = m_editor.HoverRow();
    m_editor.SetHoverRow(-1);
    if (region == RegionIndex(EditorRegion::EventList))
        m_editor.SetHoverRow((pos.y() - kListTop) / kListRowHeight + m_editor.FirstRow());
    if (m_editor.HoverRow() != hoverRow)
        invalidateRegion(RegionIndex(EditorRegion::EventList));
}

void CMacro::pressRegion(int region, const QPoint&)
{
    const auto pressed = static_cast<EditorRegion>(region);
    if (pressed != EditorRegion::DelayUpArrow && pressed != EditorRegion::DelayDownArrow)
        return;
    m_editor.PressDelayArrow(pressed == EditorRegion::DelayUpArrow ? DelayArrow::Up
                                                                   : DelayArrow::Down);
    update(editorRect(EditorRegion::DelayField));
    m_delayTimer.start();
}

void CMacro::releaseRegion(int region, const QPoint&)
{
    // The repeat timer stops at its next tick.
    m_editor.ReleaseDelayArrow();
    act(static_cast<EditorRegion>(region));
    if (isVisible())
        invalidateRegion(region);
}

void CMacro::act(EditorRegion region)
{
    switch (region) {
    case EditorRegion::EventList:
        m_editor.SelectRow(m_editor.HoverRow());
        break;
    case EditorRegion::DelayAfterPressCheck:
        m_editor.ToggleDelayAfterPress();
        return;
    case EditorRegion::DelayAfterReleaseCheck:
        m_editor.ToggleDelayAfterRelease();
        return;
    case EditorRegion::InsertDelayButton:
        m_editor.InsertDelay();
        break;
    case EditorRegion::DeleteButton:
        m_editor.DeleteSelected();
        break;
    case EditorRegion::ClearButton:
        m_editor.Clear();
        update();
        break;
    case EditorRegion::LeftButton:
    case EditorRegion::RightButton:
    case EditorRegion::MiddleButton:
    case EditorRegion::ButtonFive:
    case EditorRegion::ButtonFour:
        m_editor.AddMouseClick(kButtonBits[static_cast<size_t>(
            RegionIndex(region) - RegionIndex(EditorRegion::LeftButton))]);
        break;
    case EditorRegion::WheelUp:
        m_editor.AddWheelStep(kMacroWheelUp);
        break;
    case EditorRegion::WheelDown:
        m_editor.AddWheelStep(kMacroWheelDown);
        break;
    case EditorRegion::MinimiseBox:
        showMinimized();
        return;
    case EditorRegion::CloseBox:
    case EditorRegion::Cancel:
        reject();
        return;
    case EditorRegion::Ok:
        accept();
        return;
    default:
        return;
    }
    update(editorRect(EditorRegion::EventList));
}

void CMacro::onDelayTick()
{
    if (m_editor.DelayTimerTick() == DelayTimer::Stop) {
        m_delayTimer.stop();
        return;
    }
    update(editorRect(EditorRegion::DelayField));
}

void CMacro::wheelEvent(QWheelEvent* event)
{
    // One row per wheel message, however far the wheel turned.
    if (HitRegion() == EditorRegion::EventList && m_editor.ScrollList(event->angleDelta().y()))
        update(editorRect(EditorRegion::EventList));
    event->accept();
}

void CMacro::drawContents(QPainter& painter)
{
    painter.drawImage(QPoint(kMacroTitlePosition.x, kMacroTitlePosition.y),
                      skin(MacroIconFirst + static_cast<int>(language())));
    drawEventList(painter);

    painter.setPen(QColor(kWhiteText));
    painter.drawText(
        ToQRect(kEditorSizeRect), Qt::AlignRight | Qt::TextSingleLine,
        QStringLiteral("%1/%2").arg(m_editor.Record().sizeCounter).arg(kMacroSizeBudget));
    painter.drawText(editorRect(EditorRegion::DelayField), Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("%1 ms").arg(m_editor.DelayValue()));
    // Past a button's records the macro will be cut when assigned: say so while recording.
    const int records = m_editor.ButtonRecords();
    painter.setPen(QColor(records > MacroEditor::kButtonRecords ? kWarningText : kWhiteText));
    painter.drawText(ToQRect(kEditorRecordsRect), Qt::AlignRight | Qt::TextSingleLine,
                     fromUtf8(FormatAppText(AppTextId::MacroRecordCounter, language(),
                                            std::to_string(records) + "/" +
                                                std::to_string(MacroEditor::kButtonRecords))));
    drawButtons(painter);
}

void CMacro::drawEventList(QPainter& painter)
{
    const MacroRecord& record = m_editor.Record();
    const int first = m_editor.FirstRow();
    int row = 0;
    for (int n = first; n < record.eventCount && n < first + MacroEditor::kVisibleRows;
         ++n, ++row) {
        const bool lit = n == m_editor.SelectedEvent() || n == m_editor.HoverRow();
        painter.setPen(QColor(lit ? kWhiteText : kGreyText));
        DrawTabbedLine(painter, listRowRect(row),
                       fromUtf8(MacroEventText(record.events[static_cast<size_t>(n)], n + 1,
                                               EditorEventTexts, language())));
    }
    if (m_editor.HeldKeys()[0] != kNoKey) {
        painter.setPen(QColor(kWhiteText));
        DrawTabbedLine(painter, listRowRect(row),
                       fromUtf8(HeldKeysText(m_editor.HeldKeys(), language())));
    }
}

void CMacro::drawButtons(QPainter& painter)
{
    const EditorRegion hot = HitRegion();
    for (int index = RegionIndex(EditorRegion::DelayAfterPressCheck);
         index <= RegionIndex(EditorRegion::WheelDown); ++index) {
        const auto region = static_cast<EditorRegion>(index);
        const bool isCheck = region == EditorRegion::DelayAfterPressCheck ||
                             region == EditorRegion::DelayAfterReleaseCheck;
        const bool on = (region == EditorRegion::DelayAfterPressCheck &&
                         m_editor.DelayAfterPress() == DelayCheck::On) ||
                        (region == EditorRegion::DelayAfterReleaseCheck &&
                         m_editor.DelayAfterRelease() == DelayCheck::On);
        const Look look = on ? OnLook : region == hot ? HotLook : NormalLook;
        const QImage& frames = skin(isCheck ? CheckFrames : ButtonFrames);
        const QRect rect = editorRect(region);
        if (!frames.isNull()) {
            const int height = frames.height() / kLookCount;
            painter.drawImage(rect.topLeft(), frames,
                              QRect(0, look * height, frames.width(), height));
        }
        const QString label = text(TextTable::EditorTextTable, index);
        if (label.isEmpty())
            continue;
        painter.setPen(QColor(look == NormalLook ? kGreyText : kWhiteText));
        const bool mouseButton = index >= RegionIndex(EditorRegion::LeftButton) &&
                                 index <= RegionIndex(EditorRegion::ButtonFour);
        if (isCheck) {
            painter.drawText(rect.adjusted(kCheckLabelIndent, 0, 0, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
        } else if (mouseButton && language() == Language::English) {
            // The long English names of the mouse buttons take two lines.
            painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, label);
        } else {
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, label);
        }
    }

    painter.setFont(fonts().LargeFont);
    for (int index = RegionIndex(EditorRegion::DelayUpArrow);
         index <= RegionIndex(EditorRegion::Cancel); ++index) {
        const auto region = static_cast<EditorRegion>(index);
        const QRect rect = editorRect(region);
        if (region == hot)
            DrawImagePart(painter, skin(MacroDown), rect);
        painter.setPen(QColor(region == hot ? kWhiteText : kBlueText));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                         text(TextTable::EditorTextTable, index));
    }
}

std::optional<MacroRecord> RunMacroEditor(QWidget* parent, const MacroRecord& record,
                                          const MacroWindowContext& context)
{
    CMacro window(record, context, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.Record();
}

} // namespace bexlan
