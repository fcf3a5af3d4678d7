#include "gui/macro_window.h"

#include "dispatch/window_regions.h"
#include "gui/drawing.h"
#include "gui/keyboard_relay.h"
#include "gui/qt_strings.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "look/skin_surfaces.h"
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
// Room between the top event row's text and the counters beside it.
constexpr int kCounterGap = 6;
// The button pictures hold three looks stacked: normal, on (a ticked box), under the pointer.
constexpr int kLookCount = 3;

int lookFrame(SkinLook look)
{
    switch (look) {
    case SkinLook::On:
        return 1;
    case SkinLook::Hot:
        return 2;
    case SkinLook::Normal:
        break;
    }
    return 0;
}
// The records counter of a macro too long for a button.
constexpr QRgb kWarningText = ToQRgb(skin::kTextWarning);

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

// The text of a row: the top row shares its line with the counters, so its text stops short
// of them instead of running under them.
QRect listTextRect(int row)
{
    QRect rect = listRowRect(row);
    const QRect counters = ToQRect(kEditorRecordsRect).united(ToQRect(kEditorSizeRect));
    if (rect.center().y() >= counters.top() && rect.center().y() <= counters.bottom())
        rect.setRight(counters.left() - kCounterGap);
    return rect;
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
    drawButtonPictures(painter);
    DrawTexts(painter, Texts());
}

SkinLook CMacro::lookOf(EditorRegion region) const
{
    const bool on = (region == EditorRegion::DelayAfterPressCheck &&
                     m_editor.DelayAfterPress() == DelayCheck::On) ||
                    (region == EditorRegion::DelayAfterReleaseCheck &&
                     m_editor.DelayAfterRelease() == DelayCheck::On);
    return on ? SkinLook::On : region == HitRegion() ? SkinLook::Hot : SkinLook::Normal;
}

void CMacro::drawButtonPictures(QPainter& painter)
{
    for (int index = RegionIndex(EditorRegion::DelayAfterPressCheck);
         index <= RegionIndex(EditorRegion::WheelDown); ++index) {
        const auto region = static_cast<EditorRegion>(index);
        const bool isCheck = region == EditorRegion::DelayAfterPressCheck ||
                             region == EditorRegion::DelayAfterReleaseCheck;
        const QImage& frames = skin(isCheck ? CheckFrames : ButtonFrames);
        if (frames.isNull())
            continue;
        const QSize size = frames.deviceIndependentSize().toSize();
        const int height = size.height() / kLookCount;
        const int frame = lookFrame(lookOf(region));
        DrawImageRect(painter, editorRect(region).topLeft(), frames,
                      QRect(0, frame * height, size.width(), height));
    }
    const EditorRegion hot = HitRegion();
    if (hot >= EditorRegion::DelayUpArrow && hot <= EditorRegion::Cancel)
        drawSkinPart(painter, MacroDown, editorRect(hot));
}

std::vector<DrawnText> CMacro::Texts() const
{
    std::vector<DrawnText> texts;
    const QFont& small = fonts().SmallFont;
    const int oneLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const int tabbed = oneLine | Qt::TextExpandTabs;

    const MacroRecord& record = m_editor.Record();
    const int first = m_editor.FirstRow();
    int row = 0;
    for (int n = first; n < record.eventCount && n < first + MacroEditor::kVisibleRows;
         ++n, ++row) {
        const bool lit = n == m_editor.SelectedEvent() || n == m_editor.HoverRow();
        texts.push_back({listTextRect(row), tabbed,
                         FromUtf8(MacroEventText(record.events[static_cast<size_t>(n)], n + 1,
                                                 EditorEventTexts, language())),
                         small, QColor(lit ? kWhiteText : kGreyText), ListFill()});
    }
    if (m_editor.HeldKeys()[0] != kNoKey) {
        texts.push_back({listTextRect(row), tabbed,
                         FromUtf8(HeldKeysText(m_editor.HeldKeys(), language())), small,
                         QColor(kWhiteText), ListFill()});
    }

    texts.push_back(
        {ToQRect(kEditorSizeRect), Qt::AlignRight | Qt::TextSingleLine,
         QStringLiteral("%1/%2").arg(m_editor.Record().sizeCounter).arg(kMacroSizeBudget), small,
         QColor(kWhiteText), EditorCounterBackground()});
    texts.push_back({editorRect(EditorRegion::DelayField), Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("%1 ms").arg(m_editor.DelayValue()), small, QColor(kWhiteText),
                     EditorTextBackground(EditorRegion::DelayField, SkinLook::Normal)});
    // Past a button's records the macro will be cut when assigned: say so while recording.
    const int records = m_editor.ButtonRecords();
    texts.push_back({ToQRect(kEditorRecordsRect), Qt::AlignRight | Qt::TextSingleLine,
                     FromUtf8(FormatAppText(AppTextId::MacroRecordCounter, language(),
                                            std::to_string(records) + "/" +
                                                std::to_string(MacroEditor::kButtonRecords))),
                     small,
                     QColor(records > MacroEditor::kButtonRecords ? kWarningText : kWhiteText),
                     EditorCounterBackground()});

    for (int index = RegionIndex(EditorRegion::DelayAfterPressCheck);
         index <= RegionIndex(EditorRegion::WheelDown); ++index) {
        const auto region = static_cast<EditorRegion>(index);
        const QString label = text(TextTable::EditorTextTable, index);
        if (label.isEmpty())
            continue;
        const SkinLook look = lookOf(region);
        const QColor pen(look == SkinLook::Normal ? kGreyText : kWhiteText);
        const Fill background = EditorTextBackground(region, look);
        const QRect rect = editorRect(region);
        const bool isCheck = region == EditorRegion::DelayAfterPressCheck ||
                             region == EditorRegion::DelayAfterReleaseCheck;
        const bool mouseButton = index >= RegionIndex(EditorRegion::LeftButton) &&
                                 index <= RegionIndex(EditorRegion::ButtonFour);
        if (isCheck) {
            texts.push_back({rect.adjusted(kCheckLabelIndent, 0, 0, 0), oneLine, label, small, pen,
                             background});
        } else if (mouseButton && language() == Language::English) {
            // The long English names of the mouse buttons take two lines.
            texts.push_back(
                {rect, Qt::AlignCenter | Qt::TextWordWrap, label, small, pen, background});
        } else {
            texts.push_back(
                {rect, Qt::AlignCenter | Qt::TextSingleLine, label, small, pen, background});
        }
    }

    const EditorRegion hot = HitRegion();
    for (int index = RegionIndex(EditorRegion::DelayUpArrow);
         index <= RegionIndex(EditorRegion::Cancel); ++index) {
        const auto region = static_cast<EditorRegion>(index);
        const QString label = text(TextTable::EditorTextTable, index);
        if (label.isEmpty())
            continue;
        const SkinLook look = region == hot ? SkinLook::Hot : SkinLook::Normal;
        texts.push_back({editorRect(region), Qt::AlignCenter | Qt::TextSingleLine, label,
                         fonts().LargeFont, QColor(region == hot ? kWhiteText : kBlueText),
                         EditorTextBackground(region, look)});
    }
    addKeyReachNotice(texts, kEditorNoticeRect, SkinWindow::MacroEditor);
    return texts;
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
