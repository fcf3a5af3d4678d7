#pragma once

#include "look/text_fit.h"

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTextOption>

#include <optional>

class QPainter;

namespace bexlan {

// Every text the windows draw goes through DrawFittedText, so that it fits its rectangle in
// every language: first the narrow face of its family, then a smaller size down to a floor
// (9 pixels, 12 with Chinese glyphs), and only then elided, keeping its end. `flags` are Qt
// alignment flags, plus Qt::TextWordWrap for texts that may take several lines and
// Qt::TextExpandTabs for tab stops eight average characters apart; Qt::TextSingleLine draws
// line breaks as spaces.

struct FittedText {
    QFont font;
    QString text;
    bool elided = false;
};

// How `text` is drawn in `rect` when it starts from `font`. Computed once per text, rectangle
// size, font and flags, and then taken from a cache.
FittedText FitTextTo(const QRect& rect, int flags, const QString& text, const QFont& font);

// Draws `text` in `rect` with the painter's pen, starting from the painter's font, fitted.
void DrawFittedText(QPainter& painter, const QRect& rect, int flags, const QString& text);

// How DrawFittedText lays a fitted text out for `flags`: alignment, wrapping and tab stops.
QTextOption FittedTextOption(int flags, const QFont& font);

// The narrow face of `font`'s family at the same size, when one is installed, with the same
// faces for Chinese glyphs.
std::optional<QFont> NarrowFaceOf(const QFont& font);

// The process-wide cache of fits, for measuring what fitting costs.
TextFitCache& TextFits();

} // namespace bexlan
