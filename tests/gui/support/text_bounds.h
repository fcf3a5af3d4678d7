#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>

namespace bexlan {

// The box Qt lays a fitted `text` out in when DrawFittedText draws it in `rect` with `font`
// and `flags`.
QRectF TextBounds(const QRect& rect, int flags, const QString& text, const QFont& font);

// Whether `bounds` lies inside `rect` to the nearest pixel: a line box that overshoots by less
// than half a pixel paints nothing outside.
bool InsideToTheNearestPixel(const QRectF& bounds, const QRect& rect);

} // namespace bexlan
