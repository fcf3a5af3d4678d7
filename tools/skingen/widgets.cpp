/*
 * Provides the painting routines the skin pictures are built from. Each control takes a QPainter,
 * a rectangle and usually a Look (Normal, Hot or On), takes its fills from the program's fill
 * tables and palette, and picks border and glyph colours per look. The private helpers give
 * pixel-aligned outlines, vertical gradients and a clipped, antialiased rounded box. The drawing
 * functions wrap their pen, brush, clip and hint changes in save and restore, so the caller's
 * painter comes back as it was.
 */
#include "widgets.h"

#include "palette.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <QPainterPath>
#include <algorithm>

namespace skingen {

namespace pal = palette;

namespace {

// Half-pixel inset so one-pixel strokes land on whole pixels.
QRectF strokeRect(const QRect& rect)
{
    // For a QRect at (0, 0) of size 10 x 10 this gives (0.5, 0.5) of size 9 x 9, so a 1 px stroke
    // covers exactly pixels 0 to 9.
    return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
}

QLinearGradient vertical(const QRect& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

void roundedBox(QPainter& p, const QRect& rect, qreal radius, const QBrush& fill,
                const QColor& border)
{
    // The box is clipped to `rect` so antialiased edges never spill past it, and an invalid border
    // colour draws no outline.
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(strokeRect(rect), radius, radius);
    p.restore();
}

void triangle(QPainter& p, QPointF centre, qreal half, Direction direction, const QColor& colour)
{
    // The base lies at centre minus dy and the apex at centre plus dy, so Down points down. With
    // half 3.6 the triangle is 7.2 px wide and 4.32 px tall.
    const qreal dy = direction == Direction::Up ? -half * 0.6 : half * 0.6;
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - dy);
    path.lineTo(centre.x() + half, centre.y() - dy);
    path.lineTo(centre.x(), centre.y() + dy);
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

QLinearGradient vertical(const QRect& rect, const bexlan::Fill& fill)
{
    return vertical(rect, pal::q(fill.top), pal::q(fill.bottom));
}

// The lit fill of the spin arrows: the pill's on fill as a vertical gradient.
QBrush accentFill(const QRect& rect)
{
    return vertical(rect, bexlan::PillFill(Look::On));
}

} // namespace

QRect toQRect(const bexlan::Rect& rect)
{
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

void drawCard(QPainter& p, const QRect& rect, int headerHeight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pal::kCardBorder, 1));
    p.setBrush(pal::kCard);
    p.drawRoundedRect(strokeRect(rect), 6, 6);
    // A header height of zero or less leaves a plain card.
    if (headerHeight > 0) {
        QPainterPath clip;
        // The header is clipped to the card's inner shape (radius 5 inside the radius-6 border),
        // so its top corners follow the card's.
        clip.addRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 5, 5);
        p.setClipPath(clip);
        const QRect header(rect.left() + 1, rect.top() + 1, rect.width() - 2, headerHeight);
        p.fillRect(header,
                   vertical(header, pal::q(bexlan::skin::kCardHeaderTop), pal::kCardHeader));
        p.setClipping(false);
        // The line under the header is drawn without antialiasing, as one crisp pixel row that is
        // darker at the ends and deep accent in the middle.
        p.setRenderHint(QPainter::Antialiasing, false);
        QLinearGradient line(rect.left(), 0, rect.right(), 0);
        line.setColorAt(0, pal::kDivider);
        line.setColorAt(0.5, pal::kAccentDeep);
        line.setColorAt(1, pal::kDivider);
        p.fillRect(QRect(rect.left() + 1, header.bottom() + 1, rect.width() - 2, 1), line);
    }
    p.restore();
}

void drawDivider(QPainter& p, int x1, int x2, int y)
{
    QLinearGradient g(x1, 0, x2, 0);
    // Transparent at both ends and solid from 15% to 85%. From x 0 to 200 it fades in over the
    // first 30 px.
    g.setColorAt(0, QColor(pal::kDivider.red(), pal::kDivider.green(), pal::kDivider.blue(), 0));
    g.setColorAt(0.15, pal::kDivider);
    g.setColorAt(0.85, pal::kDivider);
    g.setColorAt(1, QColor(pal::kDivider.red(), pal::kDivider.green(), pal::kDivider.blue(), 0));
    p.fillRect(QRect(x1, y, x2 - x1, 1), g);
}

void drawButton(QPainter& p, const QRect& rect, Look look, ButtonStyle style)
{
    // Hot is raised and bright, on is pressed in; a primary button is blue even at rest.
    const bexlan::Fill fill = bexlan::ButtonFill(look, style);
    QColor border;
    // `highlight` is the alpha of the 1 px shine under the top edge: 60 for hot and resting
    // primary buttons, 22 for plain ones at rest, and none when on.
    int highlight = 60;
    if (look == Look::Hot) {
        border = pal::kAccentBright;
    } else if (look == Look::On) {
        border = pal::kAccent;
        highlight = 0;
    } else if (style == ButtonStyle::Primary) {
        // A resting primary button borders itself in its fill's top colour, so no separate border
        // shows.
        border = pal::q(fill.top);
    } else {
        border = pal::kControlBorder;
        highlight = 22;
    }
    roundedBox(p, rect, 4, vertical(rect, fill), border);
    if (highlight > 0) {
        p.save();
        p.setClipRect(rect);
        p.setPen(QColor(255, 255, 255, highlight));
        p.drawLine(rect.left() + 3, rect.top() + 1, rect.right() - 3, rect.top() + 1);
        p.restore();
    }
}

void drawPill(QPainter& p, const QRect& rect, Look look)
{
    // A radius of half the height gives fully round ends.
    const qreal radius = rect.height() / 2.0;
    const QColor border = look == Look::Normal ? pal::kControlBorder
                          : look == Look::Hot  ? pal::kAccent
                                               : pal::kAccentBright;
    roundedBox(p, rect, radius, vertical(rect, bexlan::PillFill(look)), border);
}

void drawChip(QPainter& p, const QRect& rect, Look look)
{
    const qreal radius = rect.height() / 2.0;
    // The same shape as a pill, but with no border.
    roundedBox(p, rect, radius, vertical(rect, bexlan::PillFill(look)), QColor());
}

void drawOptionMark(QPainter& p, const QRect& rect, Look look, OptionMark mark)
{
    // The mark is centred 8.5 px in from the left edge and halfway down, so a rect at left 100
    // puts it at x 108.5. The clip keeps the on halo inside `rect`.
    const QPointF centre(rect.left() + 8.5, rect.top() + rect.height() / 2.0);
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ring = look == Look::Normal ? pal::kMark
                        : look == Look::Hot  ? pal::kAccentBright
                                             : pal::kAccent;
    if (look == Look::On) {
        // A soft halo around a selected mark.
        QRadialGradient halo(centre, 9);
        halo.setColorAt(0, QColor(0, 120, 250, 90));
        halo.setColorAt(1, QColor(0, 120, 250, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, 9, 9);
    }
    p.setPen(QPen(ring, 1.4));
    // Hot marks use the hot fill; a checked box is filled with the accent instead.
    p.setBrush(look == Look::Hot ? pal::kHotFill : pal::kField);
    if (mark == OptionMark::Radio) {
        p.drawEllipse(centre, 5.3, 5.3);
        if (look == Look::On) {
            p.setPen(Qt::NoPen);
            p.setBrush(pal::kAccentBright);
            p.drawEllipse(centre, 2.8, 2.8);
        }
    } else {
        const QRectF box(centre.x() - 5.5, centre.y() - 5.5, 11, 11);
        if (look == Look::On) {
            p.setBrush(pal::kAccent);
        }
        p.drawRoundedRect(box, 2, 2);
        if (look == Look::On) {
            QPainterPath tick;
            tick.moveTo(box.left() + 2.5, box.center().y() + 0.2);
            tick.lineTo(box.left() + 4.6, box.bottom() - 2.6);
            tick.lineTo(box.right() - 2.2, box.top() + 2.8);
            p.setPen(QPen(pal::kWhite, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    }
    p.restore();
}

void drawSpinArrow(QPainter& p, const QRect& rect, Look look, Direction direction)
{
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    const bool lit = look != Look::Normal;
    // Upper and lower halves together form one rounded box; each half rounds its own end.
    const QRectF box = direction == Direction::Up ? QRectF(rect).adjusted(0.5, 0.5, -0.5, 4)
                                                  : QRectF(rect).adjusted(0.5, -4, -0.5, -0.5);
    p.setPen(QPen(lit ? pal::kAccent : pal::kControlBorder, 1));
    p.setBrush(lit ? accentFill(rect) : QBrush(vertical(rect, pal::kControl, pal::kControlLow)));
    // Each half's box runs 4 px past its shared edge, where the clip cuts its corners off, so only
    // the outer end shows as rounded.
    p.drawRoundedRect(box, 3, 3);
    p.restore();
    // The lower half draws a 1 px separator along its top edge, between the two halves.
    if (direction == Direction::Down) {
        p.save();
        p.setPen(lit ? pal::kAccentBright : pal::kControlBorder);
        p.drawLine(rect.left() + 1, rect.top(), rect.right() - 1, rect.top());
        p.restore();
    }
    // The up triangle is nudged half a pixel lower.
    const QPointF centre(rect.left() + rect.width() / 2.0,
                         rect.top() + rect.height() / 2.0 + (direction == Direction::Up ? 0.5 : 0));
    triangle(p, centre, 3.6, direction, lit ? pal::kWhite : pal::kGlyph);
}

void drawNumberBox(QPainter& p, const QRect& rect, Look look)
{
    const QColor border = look == Look::Normal ? pal::kFieldBorder
                          : look == Look::On   ? pal::kAccentDeep
                                               : pal::kAccent;
    roundedBox(p, rect, 3, vertical(rect, bexlan::NumberBoxFill()), border);
    // Lit boxes get a blue line just above the bottom border, stronger when hot (alpha 120) than
    // when on (70).
    if (look != Look::Normal) {
        p.save();
        p.setPen(QColor(0, 120, 250, look == Look::Hot ? 120 : 70));
        p.drawLine(rect.left() + 3, rect.bottom() - 1, rect.right() - 3, rect.bottom() - 1);
        p.restore();
    }
}

void drawTrack(QPainter& p, const QRect& rect, Look look, int firstStop, int step, int stops,
               Ticks ticks)
{
    const bool lit = look != Look::Normal;
    // The groove runs from 4 px before the first stop to 4 px past the last, clipped to the right
    // edge. With firstStop 10, step 20 and 5 stops it spans left + 6 to left + 94.
    const int x0 = rect.left() + firstStop - 4;
    const int x1 = std::min(rect.right(), rect.left() + firstStop + step * (stops - 1) + 4);
    const QRect groove(x0, rect.top() + 5, x1 - x0 + 1, 5);
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? pal::kAccent : pal::kControlBorder, 1));
    p.setBrush(vertical(groove, QColor(4, 5, 8), lit ? QColor(10, 40, 80) : QColor(16, 19, 25)));
    p.drawRoundedRect(strokeRect(groove), 2.5, 2.5);
    // Ticks are drawn without antialiasing, as crisp 3 px lines under the groove at each stop, and
    // only when ticks are shown.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; ticks == Ticks::Shown && i < stops; ++i) {
        const int x = rect.left() + firstStop + step * i;
        p.setPen(lit ? pal::kAccentBright : pal::kTick);
        p.drawLine(x, rect.top() + 12, x, rect.top() + 14);
    }
    p.restore();
}

void drawField(QPainter& p, const QRect& rect)
{
    p.save();
    p.fillRect(rect, QColor(0, 0, 0));
    p.setPen(pal::kControlBorder);
    p.setBrush(Qt::NoBrush);
    // The outline rectangle starts one pixel up and left, so it frames the black area from
    // outside; the accent line then repaints the row just below it.
    p.drawRect(rect.adjusted(-1, -1, 0, 0));
    p.setPen(pal::kAccentDeep);
    p.drawLine(rect.left(), rect.bottom() + 1, rect.right(), rect.bottom() + 1);
    p.restore();
}

void drawInset(QPainter& p, const QRect& rect, Look look)
{
    roundedBox(p, rect, 4, pal::kField, look == Look::Hot ? pal::kAccentDeep : pal::kFieldBorder);
}

void drawList(QPainter& p, const QRect& rect, Look look, int firstRowTop, int rowHeight)
{
    drawInset(p, rect, look);
    p.save();
    p.setClipRect(rect.adjusted(2, 2, -2, -2));
    // Stripes fall on the odd rows after firstRowTop, so with firstRowTop 20 and rowHeight 16 they
    // start at y 36, 68, 100. rowHeight must be above zero for the loop to end, and the inset clip
    // keeps the stripes inside the border.
    for (int y = firstRowTop + rowHeight, i = 1; y < rect.bottom() - 2; y += rowHeight, ++i) {
        if (i % 2 == 1) {
            p.fillRect(QRect(rect.left() + 2, y, rect.width() - 4, rowHeight), pal::kZebra);
        }
    }
    p.restore();
}

void drawTab(QPainter& p, const QRect& rect, Look look)
{
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    // A tab is open at the bottom, where it meets the line under the tab row.
    QPainterPath shape;
    // The shape runs 6 px below the rect, where the clip cuts it. The path is also left unclosed,
    // so no bottom stroke is drawn and the sides reach the bottom edge.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, 6);
    const qreal chamfer = 10;
    shape.moveTo(r.left(), r.bottom());
    shape.lineTo(r.left(), r.top() + chamfer);
    shape.lineTo(r.left() + chamfer, r.top());
    shape.lineTo(r.right(), r.top());
    shape.lineTo(r.right(), r.bottom());
    const QColor border = look == Look::Normal ? pal::kCardBorder
                          : look == Look::Hot  ? pal::kAccentDeep
                                               : pal::kAccent;
    p.setPen(QPen(border, 1));
    p.setBrush(vertical(rect, bexlan::TabFill(look)));
    p.drawPath(shape);
    // Lit tabs get a 2 px top line starting after the 10 px chamfer.
    if (look != Look::Normal) {
        QPainterPath top;
        top.moveTo(r.left() + chamfer, r.top() + 1);
        top.lineTo(r.right() - 1, r.top() + 1);
        p.setPen(QPen(look == Look::On ? pal::kAccentBright : pal::kAccent, 2));
        p.drawPath(top);
    }
    p.restore();
}

void drawWindowBox(QPainter& p, const QRect& rect, Look look, WindowBox box)
{
    const bool lit = look != Look::Normal;
    if (lit) {
        // Only lit boxes get a background: the close colour or a grey-blue, bordered in the same
        // colour 15% lighter.
        const QColor fill = box == WindowBox::Close ? pal::kClose : QColor(44, 54, 72);
        roundedBox(p, rect, 4, fill, fill.lighter(115));
    }
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? pal::kWhite : pal::kGlyph, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(rect.left() + rect.width() / 2.0, rect.top() + rect.height() / 2.0);
    // Close draws a 9 x 9 cross and the other box a 10 px bar 3.5 px below the centre.
    if (box == WindowBox::Close) {
        p.drawLine(QPointF(c.x() - 4.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() + 4.5));
        p.drawLine(QPointF(c.x() + 4.5, c.y() - 4.5), QPointF(c.x() - 4.5, c.y() + 4.5));
    } else {
        p.drawLine(QPointF(c.x() - 5, c.y() + 3.5), QPointF(c.x() + 5, c.y() + 3.5));
    }
    p.restore();
}

void drawSlot(QPainter& p, const QRect& rect, Look look, bool hasMenu)
{
    const bool lit = look != Look::Normal;
    // The slot is open at the left: its text starts at the rectangle's edge, and a border
    // there would crowd it. The badge left of the slot closes the row instead.
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? pal::kAccent : pal::kControlBorder, 1));
    p.setBrush(vertical(rect, bexlan::SlotFill(look)));
    // The box starts 4 px left of the clip, so its left corners and left side are cut away.
    p.drawRoundedRect(strokeRect(rect).adjusted(-4, 0, 0, 0), 3, 3);
    p.restore();
    // A faint 1 px line marks the open left edge, blue when lit.
    p.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2),
               lit ? QColor(0, 120, 250, 110) : QColor(54, 63, 80, 70));
    if (!hasMenu) {
        return;
    }
    p.save();
    p.setPen(lit ? QColor(0, 120, 250, 150) : pal::kDivider);
    // The menu part is split off 18 px from the right edge, and its down triangle is centred 8.5
    // px from that edge.
    const int sx = rect.right() - 18;
    p.drawLine(sx, rect.top() + 5, sx, rect.bottom() - 5);
    p.restore();
    triangle(p, QPointF(rect.right() - 8.5, rect.top() + rect.height() / 2.0 + 0.5), 3.5,
             Direction::Down, lit ? pal::kWhite : pal::kGlyph);
}

void drawSlotBadge(QPainter& p, const QRect& slot, int number)
{
    // The badge is 23 px wide and ends 4 px left of the slot: for slot.left 100 it spans x 73 to
    // 95.
    const QRect badge(slot.left() - 27, slot.top(), 23, slot.height());
    roundedBox(p, badge, 3, vertical(badge, QColor(10, 48, 96), QColor(8, 32, 64)),
               QColor(20, 80, 150));
    p.save();
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(200, 222, 255));
    p.drawText(badge, Qt::AlignCenter, QString::number(number));
    p.restore();
}

void drawUnderline(QPainter& p, const QRect& rect, Look look)
{
    // Only the on look has an underline: two rows along the bottom, fading from bright accent to
    // transparent at the right.
    if (look != Look::On) {
        return;
    }
    QLinearGradient g(rect.left(), 0, rect.right(), 0);
    g.setColorAt(0, pal::kAccentBright);
    g.setColorAt(1, QColor(0, 120, 250, 0));
    p.fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2), g);
}

} // namespace skingen
