/*
 * Measures where fitted text lands without a screen: a 1x1 scratch image supplies a painter with
 * the font, and the check allows half a pixel of overshoot.
 */
#include "support/text_bounds.h"

#include "gui/text_fitting.h"

#include <QImage>
#include <QPainter>

namespace bexlan {

QRectF TextBounds(const QRect& rect, int flags, const QString& text, const QFont& font)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(font);
    return painter.boundingRect(QRectF(rect), text, FittedTextOption(flags, font));
}

bool InsideToTheNearestPixel(const QRectF& bounds, const QRect& rect)
{
    // For QRect(10, 10, 100, 20), the limit runs from 9.5 to 110.5 across, so a box from 9.6 to
    // 110.4 passes.
    return QRectF(rect).adjusted(-0.5, -0.5, 0.5, 0.5).contains(bounds);
}

} // namespace bexlan
