/*
 * Implements the shared behaviour of the skinned frameless dialogs: conversions between the
 * program's Rect and Point and Qt's types, text and label helpers, pointer handling and painting.
 * Every press, move and release passes through hitTest, which asks the subclass for the region
 * under the point, lets followPointer react, then sets HotRegion and redraws the old and new
 * regions. paintEvent asks composeFrame for a whole frame and copies only the dirty area, scaled
 * by the frame's device pixel ratio. SkinnedMacroWindow composes that frame from its mask and base
 * picture, and stores the ratio first so that skin() and drawSkinPart inside drawContents fetch
 * pictures at the same density.
 */
#include "gui/skinned_dialog.h"

#include "gui/accessibility.h"
#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "text/app_texts.h"
#include "text/display_texts.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace bexlan {

namespace {

// Filled in place of the base picture when that picture did not decode.
const QColor kMissingBackground(24, 24, 28);
// Labels of the check boxes start right of the box itself.
constexpr int kCheckLabelIndent = 18;

} // namespace

QRect ToQRect(const Rect& rect)
{
    // Rect keeps exclusive right and bottom edges, so its width and height carry over to QRect
    // unchanged.
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

Rect FromQRect(const QRect& rect)
{
    // QRect::right() is one less than left plus width, so the exclusive edge is rebuilt from the
    // width: QRect(10, 20, 30, 40) becomes Rect{10, 20, 40, 60}.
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

void DrawTexts(QPainter& painter, const std::vector<DrawnText>& texts)
{
    // The caller's font comes back after the loop; the pen stays at the last text's colour.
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
    // Dim, and any tone not listed, draws grey.
    return QColor(kGreyText);
}

DrawnText LabelText(const RegionLabel& label, const QRect& rect, const Fill& background,
                    const Fonts& fonts)
{
    const QString text = FromUtf8(label.text);
    // Default pen for every style except press buttons: grey in the Normal look, white in any
    // other.
    const QColor pen(label.look == SkinLook::Normal ? kGreyText : kWhiteText);
    switch (label.style) {
    case LabelStyle::BesideBox:
        // The label's left edge moves 18 pixels so the text clears the check box drawn at the
        // region's left.
        return {rect.adjusted(kCheckLabelIndent, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                text,
                fonts.SmallFont,
                pen,
                background};
    case LabelStyle::OnButtonWrapped:
        return {rect, Qt::AlignCenter | Qt::TextWordWrap, text, fonts.SmallFont, pen, background};
    case LabelStyle::OnPressButton:
        // Press buttons ignore the pen chosen above: large font, white only when Hot, blue
        // otherwise.
        return {rect,
                Qt::AlignCenter | Qt::TextSingleLine,
                text,
                fonts.LargeFont,
                QColor(label.look == SkinLook::Hot ? kWhiteText : kBlueText),
                background};
    case LabelStyle::OnButton:
        break;
    }
    // OnButton and any unlisted style: one centred line in the small font.
    return {rect, Qt::AlignCenter | Qt::TextSingleLine, text, fonts.SmallFont, pen, background};
}

// Frameless is always added to the caller's flags; how the outside is drawn is decided once here
// and kept for the window's life.
SkinnedDialog::SkinnedDialog(int noRegion, HoverOnLeave onLeave, Qt::WindowFlags flags,
                             QWidget* parent)
    : QDialog(parent, flags | Qt::FramelessWindowHint), m_noRegion(noRegion), m_onLeave(onLeave),
      m_outside(PlatformComposites() ? Outside::Transparent : Outside::KeyColour)
{
    // Every paint recomposes the whole frame, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Where windows are blended, the cut-out pixels show what lies below; the shape set from
    // the mask still lets the pointer through there.
    if (m_outside == Outside::Transparent)
        setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events would arrive only while a button is held, and hover would not
    // follow the pointer.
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
    // An empty rectangle, as for noRegion, asks for no repaint at all.
    const QRect rect = regionRect(region);
    if (!rect.isEmpty())
        update(rect);
}

void SkinnedDialog::followPointer(int, const QPoint&) {}

void SkinnedDialog::pressRegion(int, const QPoint&) {}

void SkinnedDialog::hitTest(const QPoint& pos)
{
    const int region = regionAt(pos);
    // followPointer runs before HotRegion changes, so an override still reads the previous hot
    // region.
    followPointer(region, pos);
    PointerState& state = pointer();
    state.HotRegion = region;
    // Both the region entered and the region left are redrawn; when they match, nothing is.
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
    // Source replaces the destination pixels, alpha included, so transparent pixels outside the
    // shape stay transparent instead of blending over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect();
    const qreal r = frame.devicePixelRatio();
    painter.drawImage(QRectF(area), frame,
                      QRectF(area.x() * r, area.y() * r, area.width() * r, area.height() * r));
    DrawFocusRing(painter, focusRingRect());
    // Every change of state is drawn, so this is where assistive technology hears of it.
    if (QAccessible::isActive()) {
        std::vector<AccessibleControl> now = accessibleControls();
        // Only differences from the last announced list are reported, then this list becomes the
        // new baseline.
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
    // A left press outside every region moves the window; any other press goes to the region.
    if (region == m_noRegion)
        beginDrag(pos);
    else
        pressRegion(region, pos);
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent* event)
{
    PointerState& state = pointer();
    // While the window follows the pointer itself, hit testing is skipped, so no hover changes
    // during a drag.
    if (state.Dragging == DragState::Dragging) {
        // The window follows so that the pointer stays at the anchor. Working from the global
        // position keeps this right while the window system is still catching up with the
        // previous move.
        QRect window = ToQRect(state.WindowRect);
        // With anchor (5, 7) and the pointer at global (105, 207), the window's top-left becomes
        // (100, 200).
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
    // A release that ends a drag only resets the state; no region sees it.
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
    // Hit testing a point outside the client area clears the hover; during a drag the hot region
    // is left alone.
    if (m_onLeave == HoverOnLeave::Clear && !isDragging())
        hitTest(QPoint(-1, -1));
}

void SkinnedDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Moves by the window manager count as much as the window's own.
    pointer().WindowRect = FromQRect(QRect(pos(), size()));
}

void SkinnedDialog::beginDrag(const QPoint& clientPos)
{
    // The window manager moves the window where it can: under Wayland and XWayland a client's
    // own moves are ignored, and elsewhere it snaps and keeps the pointer as the desktop does.
    // Only where it refuses does the window follow the pointer itself.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove())
        return;
    PointerState& state = pointer();
    state.Dragging = DragState::Dragging;
    // The client press point is the anchor; mouseMoveEvent subtracts it from the global position
    // to place the window.
    state.DragAnchor = FromQPoint(clientPos);
}

SkinnedMacroWindow::SkinnedMacroWindow(const MacroWindowContext& context, int maskSlot,
                                       int baseSlot, const QFont& font, QSize fallbackSize,
                                       int noRegion, QWidget* parent)
    : SkinnedDialog(noRegion, HoverOnLeave::Clear, Qt::Dialog, parent), m_context(context),
      m_maskSlot(maskSlot), m_shaped(false), m_baseSlot(baseSlot), m_font(font), m_pointer(noRegion)
{
    // The mask is read at the ratio the window has when it is made; if it does not decode, the
    // window gets the fixed fallback size and no shape.
    if (const WindowMask* mask = context.skins.mask(maskSlot, devicePixelRatioF())) {
        m_shaped = true;
        m_pointer.WindowRect = FromQRect(ShapeFromMask(*this, *mask));
    } else {
        setFixedSize(fallbackSize);
        m_pointer.WindowRect = FromQRect(QRect(pos(), fallbackSize));
    }
}

const QImage& SkinnedMacroWindow::composeFrameAt(qreal ratio, Outside outside)
{
    // Must come first: skin() and drawSkinPart read m_ratio during drawContents.
    m_ratio = ratio;
    const QImage& base = skin(m_baseSlot);
    const auto draw = [this](QPainter& painter) { drawContents(painter); };
    // A shaped window whose mask does not decode at this ratio is composed unshaped, as below.
    if (const WindowMask* mask = m_shaped ? m_context.skins.mask(m_maskSlot, ratio) : nullptr) {
        ComposeFrame(m_frame, base, *mask, m_font, draw, outside);
        return m_frame;
    }
    // A 300 by 200 window at ratio 1.5 needs 450 by 300 pixels; the existing frame is reused when
    // size and format already match.
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (m_frame.size() != pixels || m_frame.format() != QImage::Format_RGB32)
        m_frame = QImage(pixels, QImage::Format_RGB32);
    m_frame.setDevicePixelRatio(ratio);
    QPainter painter(&m_frame);
    if (base.isNull())
        painter.fillRect(rect(), kMissingBackground);
    else
        painter.drawImage(QRectF(rect()), base);
    painter.setFont(m_font);
    draw(painter);
    return m_frame;
}

void SkinnedMacroWindow::showResponse(const DialogResponse& response)
{
    // Redraws come before the action, and the repeat timer is updated before the window is
    // minimised, accepted or rejected.
    if (response.scope == RepaintScope::Whole)
        update();
    for (int region : response.repaint.regions())
        invalidateRegion(region);
    // Keep leaves the timer as it is; every other value goes to runRepeatTimer.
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

// Windows without a repeat timer ignore the request.
void SkinnedMacroWindow::runRepeatTimer(RepeatTimer) {}

QString SkinnedMacroWindow::text(TextTable table, int entry) const
{
    return FromUtf8(DisplayText(table, entry, m_context.language));
}

void SkinnedMacroWindow::addKeyReachNotice(std::vector<DrawnText>& texts, const Rect& rect,
                                           SkinWindow window) const
{
    // Only windows that see just their own keys show the notice.
    if (m_context.keyReach != KeyCaptureReach::FocusedWindow)
        return;
    // The skin surface at the rectangle's centre becomes the text's background.
    const Point centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    texts.push_back({ToQRect(rect), Qt::AlignCenter | Qt::TextSingleLine,
                     FromUtf8(AppText(AppTextId::KeysOnlyWhileFocused, m_context.language)),
                     m_context.fonts.SmallFont, QColor(kGreyText),
                     SurfaceAt(window, centre.x, centre.y)});
}

void SkinnedMacroWindow::drawSkinPart(QPainter& painter, int slot, const QRect& rect) const
{
    m_context.skins.drawPart(painter, slot, m_ratio, rect);
}

const QImage& SkinnedMacroWindow::skin(int slot) const
{
    return m_context.skins.image(slot, m_ratio);
}

} // namespace bexlan
