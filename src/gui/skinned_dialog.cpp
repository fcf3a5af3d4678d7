#include "gui/skinned_dialog.h"

#include "gui/accessibility.h"
#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace bexlan {

namespace {

const QColor kMissingBackground(24, 24, 28);
// Labels of the check boxes start right of the box itself.
constexpr int kCheckLabelIndent = 18;

bool compositorMovesWindows()
{
    // Wayland clients cannot place their own windows; the compositor moves them instead.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

QRect ToQRect(const Rect& rect)
{
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

Rect FromQRect(const QRect& rect)
{
    return Rect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QPoint ToQPoint(Point point)
{
    return QPoint(point.x, point.y);
}

Point FromQPoint(const QPoint& point)
{
    return Point{point.x(), point.y()};
}

void DrawTabbedLine(QPainter& painter, const QRect& rect, const QString& text)
{
    DrawFittedText(painter, rect,
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                   text);
}

void DrawTexts(QPainter& painter, const std::vector<DrawnText>& texts)
{
    const QFont font = painter.font();
    for (const DrawnText& text : texts) {
        painter.setFont(text.font);
        painter.setPen(text.pen);
        DrawFittedText(painter, text.rect, text.flags, text.text);
    }
    painter.setFont(font);
}

QColor ToneColour(TextTone tone)
{
    switch (tone) {
    case TextTone::Lit:
        return QColor(kWhiteText);
    case TextTone::Warning:
        return QColor(ToQRgb(skin::kTextWarning));
    case TextTone::Dim:
        break;
    }
    return QColor(kGreyText);
}

DrawnText LabelText(const RegionLabel& label, const QRect& rect, const Fill& background,
                    const Fonts& fonts)
{
    const QString text = FromUtf8(label.text);
    const QColor pen(label.look == SkinLook::Normal ? kGreyText : kWhiteText);
    switch (label.style) {
    case LabelStyle::BesideBox:
        return {rect.adjusted(kCheckLabelIndent, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                text,
                fonts.SmallFont,
                pen,
                background};
    case LabelStyle::OnButtonWrapped:
        return {rect, Qt::AlignCenter | Qt::TextWordWrap, text, fonts.SmallFont, pen, background};
    case LabelStyle::OnPressButton:
        return {rect,
                Qt::AlignCenter | Qt::TextSingleLine,
                text,
                fonts.LargeFont,
                QColor(label.look == SkinLook::Hot ? kWhiteText : kBlueText),
                background};
    case LabelStyle::OnButton:
        break;
    }
    return {rect, Qt::AlignCenter | Qt::TextSingleLine, text, fonts.SmallFont, pen, background};
}

SkinnedDialog::SkinnedDialog(int noRegion, HoverOnLeave onLeave, Qt::WindowFlags flags,
                             QWidget* parent)
    : QDialog(parent, flags | Qt::FramelessWindowHint), m_noRegion(noRegion), m_onLeave(onLeave)
{
    // Every paint recomposes the whole frame, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    InstallAccessibleWindows();
}

void SkinnedDialog::performAccessibleAction(int, ControlAction) {}

QWidget* SkinnedDialog::controlWidget(int) const
{
    return nullptr;
}

QRect SkinnedDialog::focusRingRect() const
{
    return {};
}

void SkinnedDialog::invalidateRegion(int region)
{
    const QRect rect = regionRect(region);
    if (!rect.isEmpty())
        update(rect);
}

void SkinnedDialog::followPointer(int, const QPoint&) {}

void SkinnedDialog::pressRegion(int, const QPoint&) {}

void SkinnedDialog::hitTest(const QPoint& pos)
{
    const int region = regionAt(pos);
    followPointer(region, pos);
    PointerState& state = pointer();
    state.HotRegion = region;
    if (state.HotRegion != state.LastHotRegion) {
        invalidateRegion(state.HotRegion);
        invalidateRegion(state.LastHotRegion);
        state.LastHotRegion = state.HotRegion;
    }
}

void SkinnedDialog::paintEvent(QPaintEvent* event)
{
    const QImage& frame = composeFrame();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(event->rect(), frame, event->rect());
    DrawFocusRing(painter, focusRingRect());
    // Every change of state is drawn, so this is where assistive technology hears of it.
    if (QAccessible::isActive()) {
        std::vector<AccessibleControl> now = accessibleControls();
        AnnounceChanges(*this, m_announced, now);
        m_announced = std::move(now);
    }
}

void SkinnedDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    hitTest(pos);
    const int region = pointer().HotRegion;
    if (region == m_noRegion)
        beginDrag(pos);
    else
        pressRegion(region, pos);
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent* event)
{
    PointerState& state = pointer();
    if (state.Dragging == DragState::Dragging) {
        // The window follows so that the pointer stays at the anchor. Working from the global
        // position keeps this right while the window system is still catching up with the
        // previous move.
        QRect window = ToQRect(state.WindowRect);
        window.moveTopLeft(event->globalPosition().toPoint() - ToQPoint(state.DragAnchor));
        state.WindowRect = FromQRect(window);
        move(window.topLeft());
        return;
    }
    hitTest(event->position().toPoint());
}

void SkinnedDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    if (isDragging()) {
        pointer().Dragging = DragState::Idle;
        return;
    }
    const QPoint pos = event->position().toPoint();
    hitTest(pos);
    releaseRegion(pointer().HotRegion, pos);
}

void SkinnedDialog::leaveEvent(QEvent* event)
{
    QDialog::leaveEvent(event);
    if (m_onLeave == HoverOnLeave::Clear && !isDragging())
        hitTest(QPoint(-1, -1));
}

void SkinnedDialog::beginDrag(const QPoint& clientPos)
{
    if (compositorMovesWindows() && windowHandle() != nullptr && windowHandle()->startSystemMove())
        return;
    PointerState& state = pointer();
    state.Dragging = DragState::Dragging;
    state.DragAnchor = FromQPoint(clientPos);
}

SkinnedMacroWindow::SkinnedMacroWindow(const MacroWindowContext& context, int maskSlot,
                                       int baseSlot, const QFont& font, QSize fallbackSize,
                                       int noRegion, QWidget* parent)
    : SkinnedDialog(noRegion, HoverOnLeave::Clear, Qt::Dialog, parent), m_context(context),
      m_mask(context.skins.mask(maskSlot)), m_baseSlot(baseSlot), m_font(font), m_pointer(noRegion)
{
    if (m_mask != nullptr) {
        m_pointer.WindowRect = FromQRect(ShapeFromMask(*this, *m_mask));
    } else {
        setFixedSize(fallbackSize);
        m_pointer.WindowRect = FromQRect(QRect(pos(), fallbackSize));
    }
}

const QImage& SkinnedMacroWindow::composeFrame()
{
    const QImage& base = skin(m_baseSlot);
    const auto draw = [this](QPainter& painter) { drawContents(painter); };
    if (m_mask != nullptr) {
        ComposeFrame(m_frame, base, *m_mask, m_font, draw);
        return m_frame;
    }
    if (m_frame.size() != size())
        m_frame = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&m_frame);
    if (base.isNull())
        painter.fillRect(m_frame.rect(), kMissingBackground);
    else
        painter.drawImage(0, 0, base);
    painter.setFont(m_font);
    draw(painter);
    return m_frame;
}

void SkinnedMacroWindow::showResponse(const DialogResponse& response)
{
    if (response.scope == RepaintScope::Whole)
        update();
    for (int region : response.repaint.regions())
        invalidateRegion(region);
    if (response.timer != RepeatTimer::Keep)
        runRepeatTimer(response.timer);
    switch (response.action) {
    case WindowAction::Minimise:
        showMinimized();
        break;
    case WindowAction::Accept:
        accept();
        break;
    case WindowAction::Reject:
        reject();
        break;
    case WindowAction::Stay:
        break;
    }
}

void SkinnedMacroWindow::runRepeatTimer(RepeatTimer) {}

QString SkinnedMacroWindow::text(TextTable table, int entry) const
{
    return FromUtf8(LookupText(table, entry, m_context.language));
}

const QImage& SkinnedMacroWindow::skin(int slot) const
{
    return m_context.skins.image(slot);
}

} // namespace bexlan
