#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QSize>

namespace bexlan {

// What is drawn outside a window's shape: the mask's outside colour, which the window's shape
// (or a colour-keyed picture) leaves out, or nothing at all, for a window whose platform blends
// it with what lies below.
enum class Outside { KeyColour, Transparent };

// What a mask picture means for its window: the outside colour (pixel 0,0) surrounds the
// shape, the inside colour (pixel 50,50 in window pixels) fills it, and any other colour is
// part of the outline laid over every frame. The picture's device pixel ratio is the density
// it was drawn at; only what frames need is kept of it, not its pixels.
class WindowMask {
public:
    // `mask` must not be null. A picture smaller than 51 x 51 takes its inside colour from
    // the nearest pixel instead of reading past the image.
    explicit WindowMask(const QImage& mask);

    // In window pixels.
    QSize size() const { return m_size; }
    // In the picture's own pixels, the size of a frame composed at ratio().
    QSize pixelSize() const { return m_pixelSize; }
    qreal ratio() const { return m_ratio; }
    QRgb outsideColour() const { return m_outside; }
    QRgb insideColour() const { return m_inside; }

    // The window's visible and clickable shape in window pixels: every pixel that is not the
    // outside colour. From a picture of another ratio, a window pixel belongs to the shape
    // when all of its pixels there do.
    QRegion shape() const;

    // The pixels of the outside colour, in the picture's pixels.
    const QRegion& outsideRegion() const { return m_outsideRegion; }

    // Lays the mask over a frame of this mask's pixel size: the outline's pixels, then the
    // outside in the outside colour or fully transparent (which needs a frame with alpha).
    // This cuts the window's outline whatever was drawn near the edges.
    void cut(QImage& frame, Outside outside) const;

    // A copy of `frame` in which the outside is fully transparent, as the window looks on the
    // desktop; for pictures saved to files.
    QImage cutOut(const QImage& frame) const;

private:
    QSize m_size;
    QSize m_pixelSize;
    qreal m_ratio = 1;
    QRgb m_outside;
    QRgb m_inside;
    QRegion m_outsideRegion;
    // Pixels of neither colour, the rest transparent; null when the mask has none.
    QImage m_outline;
};

} // namespace bexlan
