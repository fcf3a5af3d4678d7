/*
 * Interprets a mask picture once when a WindowMask is built. The outside colour is read at pixel
 * 0,0 and the inside colour near 50,50 window pixels. The outside pixels are collected by runsOf
 * into banded rectangles through MaskRows, which hides the picture's format, and pixels of neither
 * colour are copied into an outline picture. shape() turns the outside region into window pixels;
 * cut and cutOut lay the outline and the outside over frames. Every colour comparison ignores
 * alpha.
 */
#include "gui/window_mask.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bexlan {

namespace {

// Forces full alpha, so colours that differ only in alpha compare equal.
QRgb opaque(QRgb c)
{
    return c | 0xFF000000u;
}

// The rows of a mask picture as 32-bit colours: read in place, or, for a picture with a
// palette (the denser masks), a row at a time, so that the picture is never converted whole.
class MaskRows {
public:
    // Pictures in any other format are converted whole to RGB32; palette pictures are kept and
    // expanded one row at a time into m_row.
    explicit MaskRows(const QImage& mask)
        : m_mask(mask.format() == QImage::Format_Indexed8 ||
                         mask.format() == QImage::Format_RGB32 ||
                         mask.format() == QImage::Format_ARGB32
                     ? mask
                     : mask.convertToFormat(QImage::Format_RGB32)),
          m_palette(m_mask.colorTable()), m_row(static_cast<size_t>(m_mask.width()))
    {
    }

    int width() const { return m_mask.width(); }
    int height() const { return m_mask.height(); }

    // For a palette picture the returned row is m_row, so it is overwritten by the next call.
    const QRgb* row(int y)
    {
        if (m_mask.format() != QImage::Format_Indexed8) {
            return reinterpret_cast<const QRgb*>(m_mask.constScanLine(y));
        }
        const uchar* indices = m_mask.constScanLine(y);
        for (size_t x = 0; x < m_row.size(); ++x) {
            // An index past the palette reads as 0.
            m_row[x] = indices[x] < m_palette.size() ? m_palette[indices[x]] : 0u;
        }
        return m_row.data();
    }

private:
    QImage m_mask;
    QList<QRgb> m_palette;
    std::vector<QRgb> m_row;
};

// The pixels of colour `outside` as horizontal runs; equal consecutive rows become one band,
// which keeps the region small enough for the window system.
QRegion runsOf(MaskRows& mask, QRgb outside)
{
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> previous;
    std::vector<std::pair<int, int>> runs;
    size_t bandStart = 0;
    for (int y = 0; y < mask.height(); ++y) {
        runs.clear();
        const QRgb* line = mask.row(y);
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && opaque(line[x]) != outside) {
                ++x;
            }
            const int start = x;
            while (x < mask.width() && opaque(line[x]) == outside) {
                ++x;
            }
            if (x > start) {
                runs.emplace_back(start, x - start);
            }
        }
        // A row whose nonempty runs match the previous row's grows the current band by one instead
        // of adding rectangles: rows 3 to 7, each with a run at x 10 of width 5, become one
        // rectangle (10, 3, 5 x 5).
        if (y > 0 && runs == previous && !runs.empty()) {
            for (size_t i = bandStart; i < rects.size(); ++i) {
                rects[i].setHeight(rects[i].height() + 1);
            }
            continue;
        }
        // A row with no runs still starts a new band and sets `previous` empty, so the next row
        // never joins a band across it.
        bandStart = rects.size();
        for (const auto& [start, width] : runs) {
            rects.emplace_back(start, y, width, 1);
        }
        previous = runs;
    }
    QRegion region;
    if (!rects.empty()) {
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    }
    return region;
}

// Each region rectangle is clipped to the frame and its pixels are written as 32-bit values, so
// the frame must use a 32-bit format.
void fill(QImage& frame, const QRegion& region, QRgb value)
{
    const QRect bounds = frame.rect();
    for (const QRect& rect : region) {
        const QRect area = rect.intersected(bounds);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            std::fill(line + area.left(), line + area.right() + 1, value);
        }
    }
}

} // namespace

WindowMask::WindowMask(const QImage& mask)
    : m_pixelSize(mask.size()), m_ratio(mask.devicePixelRatio())
{
    // A 300 x 200 picture at ratio 2 gives a 150 x 100 window.
    m_size = QSize(qRound(m_pixelSize.width() / m_ratio), qRound(m_pixelSize.height() / m_ratio));
    MaskRows rows(mask);
    m_outside = opaque(rows.row(0)[0]);
    // 50 window pixels scaled by the ratio (75 at ratio 1.5), clamped to the last row and column.
    const int insideAt = static_cast<int>(std::lround(50 * m_ratio));
    m_inside = opaque(
        rows.row(std::min(insideAt, rows.height() - 1))[std::min(insideAt, rows.width() - 1)]);
    m_outsideRegion = runsOf(rows, m_outside);

    for (int y = 0; y < rows.height(); ++y) {
        const QRgb* in = rows.row(y);
        for (int x = 0; x < rows.width(); ++x) {
            const QRgb c = opaque(in[x]);
            if (c == m_inside || c == m_outside) {
                continue;
            }
            // The outline picture is created only at the first pixel of neither colour, so it
            // stays null when there is none.
            if (m_outline.isNull()) {
                m_outline = QImage(m_pixelSize, QImage::Format_ARGB32_Premultiplied);
                m_outline.fill(Qt::transparent);
                m_outline.setDevicePixelRatio(m_ratio);
            }
            reinterpret_cast<QRgb*>(m_outline.scanLine(y))[x] = c;
        }
    }
}

QRegion WindowMask::shape() const
{
    QRegion outside;
    if (m_ratio == 1) {
        outside = m_outsideRegion;
    } else {
        for (const QRect& rect : m_outsideRegion) {
            // Left and top edges round down and right and bottom edges round up: at ratio 2,
            // picture columns 3 to 6 cover window columns 1 to 3. Any window pixel touched by the
            // outside is therefore left out of the shape.
            const QPoint topLeft(static_cast<int>(std::floor(rect.left() / m_ratio)),
                                 static_cast<int>(std::floor(rect.top() / m_ratio)));
            const QPoint end(static_cast<int>(std::ceil((rect.right() + 1) / m_ratio)),
                             static_cast<int>(std::ceil((rect.bottom() + 1) / m_ratio)));
            outside += QRect(topLeft, end - QPoint(1, 1));
        }
    }
    return QRegion(QRect(QPoint(0, 0), m_size)) - outside;
}

void WindowMask::cut(QImage& frame, Outside outside) const
{
    if (!m_outline.isNull()) {
        QPainter painter(&frame);
        // The outline is drawn into the window-sized rectangle, which the painter maps to the
        // frame's pixels through the frame's device pixel ratio.
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_size)), m_outline);
    }
    // Transparency needs a premultiplied-alpha frame; any other frame gets the outside colour.
    const bool transparent =
        outside == Outside::Transparent && frame.format() == QImage::Format_ARGB32_Premultiplied;
    fill(frame, m_outsideRegion, transparent ? 0u : m_outside);
}

QImage WindowMask::cutOut(const QImage& frame) const
{
    // In premultiplied form 0 is fully transparent; the result is converted back to straight
    // ARGB32.
    QImage out = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    fill(out, m_outsideRegion, 0u);
    return out.convertToFormat(QImage::Format_ARGB32);
}

} // namespace bexlan
