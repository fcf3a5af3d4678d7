#pragma once

#include "core/result.h"
#include "gui/window_mask.h"
#include "look/skin_palette.h"

#include <QColor>

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <functional>

class QPainter;
class QWidget;

namespace bexlan {

inline QColor ToQColor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}
inline constexpr QRgb ToQRgb(Rgb colour)
{
    return qRgb(colour.red, colour.green, colour.blue);
}

// Gives a frameless top-level window the mask's size and shape and centres it on the
// primary screen: left = (screen right - width) / 2, top likewise, truncated toward zero,
// so a mask larger than the screen gives negative coordinates. Returns the window's
// rectangle in screen coordinates. Platforms that cannot shape windows (offscreen) only get
// the size and position.
QRect ShapeFromMask(QWidget& window, const WindowMask& mask);

// Composes one frame off screen at the mask's density: `base` whole at (0,0), then `draw` with
// `font` selected and a transparent text background, in window pixels, then the mask laid
// over (WindowMask::cut), which cuts the outline whatever `draw` painted near the edges.
// `frame` is reused between calls and (re)allocated when its size or format must change: of
// the mask's pixel size, with the mask's ratio as its device pixel ratio, Format_RGB32 for a
// key-coloured outside and Format_ARGB32_Premultiplied for a transparent one. A null `base`
// leaves a dark background so texts stay readable.
void ComposeFrame(QImage& frame, const QImage& base, const WindowMask& mask, const QFont& font,
                  const std::function<void(QPainter&)>& draw, Outside outside = Outside::KeyColour);

// Copies `rect` (window pixels) of a full-window picture to the same place of the frame: the
// element's look in that picture. The picture's device pixel ratio says how many of its
// pixels a window pixel takes. A null picture draws nothing.
void DrawImagePart(QPainter& frame, const QImage& image, const QRect& rect);

// Draws the part `source` (window pixels) of a picture with its top left at `at`.
void DrawImageRect(QPainter& painter, QPoint at, const QImage& image, const QRect& source);

// The colours of message boxes: those of the skin, light text on its dark cards, whatever the
// desktop's theme.
QPalette MessageBoxPalette();

// Saves `frame` as a PNG in which every pixel of colour `key` is transparent: an RGB picture
// with the key named in a tRNS chunk, which costs a third less to compress than one with an
// alpha channel. `quality` is QImageWriter's. Fails with std::errc::io_error and the encoder's
// or the file's own words.
Status SaveColourKeyedPng(const QImage& frame, QRgb key, const QString& path, int quality);

// `image` scaled (nearest pixel, as a stretching blit does) to `size` window pixels at
// `ratio` pixels each, with every pixel of colour `key` transparent; draw it with
// QPainter::drawImage. A null image gives a null one.
QImage KeyedImage(const QImage& image, QSize size, QRgb key, qreal ratio = 1);

// Whether the platform blends windows with what lies below them, so that a window's cut-out
// pixels can be fully transparent: Wayland always, X11 while a compositing manager runs.
bool PlatformComposites();

} // namespace bexlan
