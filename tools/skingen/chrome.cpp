/*
 * Provides the pieces every window picture shares: a chamfered outline, a two-colour mask of it,
 * the gradient background with its title bar, and a pass that frames the edges. A file-wide scale,
 * set by setPixelScale, decides how many picture pixels each window pixel gets. newImage reads
 * that scale, and newSkin, drawMask and backgroundPiece all go through it, so the scale must be
 * set before any of them runs. A window is drawn by painting on newSkin, ending the painter, then
 * passing the picture and a drawMask of the same size to finishEdges.
 */
#include "chrome.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPolygon>
#include <QRadialGradient>

#include <algorithm>
#include <vector>

namespace skingen {

namespace pal = palette;

namespace {

// Chamfered corners: large at top left and bottom right, small at the other two.
QPolygon outline(QSize size)
{
    // Points run clockwise from the top edge. For a 100 by 50 window they are (18,0), (92,0),
    // (100,8), (100,32), (82,50), (8,50), (0,42) and (0,18).
    const int w = size.width();
    const int h = size.height();
    const int big = 18;
    const int small = 8;
    QPolygon polygon;
    polygon << QPoint(big, 0) << QPoint(w - small, 0) << QPoint(w, small) << QPoint(w, h - big)
            << QPoint(w - big, h) << QPoint(small, h) << QPoint(0, h - small) << QPoint(0, big);
    return polygon;
}

bool outside(const QImage& mask, int x, int y)
{
    // Anything beyond the mask counts as outside, so the picture's border rows are framed like any
    // other edge.
    if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height()) {
        return true;
    }
    // This is an exact colour match, so any third colour in the mask would count as inside.
    return mask.pixelColor(x, y) == pal::kMaskOutside;
}

int g_pixelScale = 1;

} // namespace

void setPixelScale(int scale)
{
    g_pixelScale = scale;
}

int pixelScale()
{
    return g_pixelScale;
}

QImage newImage(QSize size)
{
    // At scale 2 a 400 by 300 window becomes an 800 by 600 picture; the ratio lets painters keep
    // working in window pixels.
    QImage image(size * g_pixelScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(g_pixelScale);
    return image;
}

QImage newSkin(QSize size)
{
    QImage image = newImage(size);
    image.fill(pal::kWindow);
    return image;
}

QImage drawMask(QSize size)
{
    QImage mask = newImage(size);
    mask.fill(pal::kMaskOutside);
    QPainter p(&mask);
    // Without antialiasing the polygon's edge gets no blended pixels, so the mask keeps exactly
    // two colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::kMaskInside);
    p.drawPolygon(outline(size));
    p.end();
    return mask;
}

void drawWindowBackground(QPainter& p, QSize size, int titleHeight)
{
    p.save();
    const QRect all(QPoint(0, 0), size);
    QLinearGradient body(0, 0, 0, size.height());
    body.setColorAt(0, pal::q(bexlan::skin::kWindowTop));
    body.setColorAt(1, pal::q(bexlan::skin::kWindowBottom));
    p.fillRect(all, body);

    const QRect bar(0, 0, size.width(), titleHeight);
    QLinearGradient barFill(bar.topLeft(), bar.bottomLeft());
    barFill.setColorAt(0, pal::kTitleTop);
    barFill.setColorAt(1, pal::kTitleBottom);
    p.fillRect(bar, barFill);

    // A cool glow behind the title and a fine diagonal texture towards the right.
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(140, 10), 260);
    glow.setColorAt(0, QColor(0, 120, 250, 46));
    glow.setColorAt(1, QColor(0, 120, 250, 0));
    p.fillRect(bar, glow);
    p.setClipRect(bar);
    p.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // Each line falls at 45 degrees to the left. Starting at half the width and running on to
    // width plus titleHeight lets the last lines reach the bar's bottom right corner, and the clip
    // keeps them out of the body.
    for (int x = size.width() / 2; x < size.width() + titleHeight; x += 7) {
        p.drawLine(x, 0, x - titleHeight, titleHeight);
    }
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);

    QLinearGradient line(0, 0, size.width(), 0);
    line.setColorAt(0, QColor(0, 120, 250, 0));
    line.setColorAt(0.2, pal::kAccentDeep);
    line.setColorAt(0.5, pal::kAccent);
    line.setColorAt(0.8, pal::kAccentDeep);
    line.setColorAt(1, QColor(0, 120, 250, 0));
    p.fillRect(QRect(0, titleHeight, size.width(), 1), line);
    p.fillRect(QRect(0, titleHeight + 1, size.width(), 1), QColor(0, 0, 0, 90));
    p.restore();
}

QImage backgroundPiece(QSize windowSize, int titleHeight, const QRect& area)
{
    QImage full = newSkin(windowSize);
    QPainter p(&full);
    drawWindowBackground(p, windowSize, titleHeight);
    p.end();
    const int scale = g_pixelScale;
    // The area is in window pixels but the full picture is in picture pixels, so corner and size
    // are both multiplied: at scale 2, a 40 by 20 area at (10,5) copies 80 by 40 pixels from
    // (20,10).
    QImage piece = full.copy(QRect(area.topLeft() * scale, area.size() * scale));
    piece.setDevicePixelRatio(scale);
    return piece;
}

void finishEdges(QImage& image, const QImage& mask)
{
    // Distances are in the picture's own pixels: the outline is one window pixel wide, the
    // inner line the next one, so at scale 2 each is two pixels of the picture.
    const int s = std::max(1, qRound(image.devicePixelRatio()));
    const int width = mask.width();
    const int height = mask.height();
    // The mask is read once into a flag per pixel, because the neighbour tests below look at each
    // pixel many times.
    std::vector<bool> outsideAt(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            outsideAt[static_cast<size_t>(y) * width + x] = outside(mask, x, y);
        }
    }
    // This indexes by the mask's size while the loops below walk the image's, so both must have
    // the same pixel size.
    const auto out = [&](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height ||
               outsideAt[static_cast<size_t>(y) * width + x];
    };
    const auto outsideWithin = [&](int x, int y, int from, int to) {
        for (int d = from; d <= to; ++d) {
            if (out(x - d, y) || out(x + d, y) || out(x, y - d) || out(x, y + d)) {
                return true;
            }
        }
        return false;
    };
    const auto outsideDiagonally = [&](int x, int y) {
        for (int dy = 1; dy <= s; ++dy) {
            for (int dx = 1; dx <= s; ++dx) {
                if (out(x - dx, y - dy) || out(x + dx, y + dy) || out(x + dx, y - dy) ||
                    out(x - dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (out(x, y)) {
                image.setPixelColor(x, y, pal::kWindow);
                continue;
            }
            // At scale 2, a pixel one or two pixels from the outside along its row or column gets
            // the outline. Three or four pixels away it gets the inner line, as does a pixel with
            // an outside pixel within two steps diagonally, which fills the steps along the
            // chamfers. Deeper pixels keep their colour.
            if (outsideWithin(x, y, 1, s)) {
                image.setPixelColor(x, y, pal::kOutline);
                continue;
            }
            if (outsideWithin(x, y, s + 1, 2 * s) || outsideDiagonally(x, y)) {
                image.setPixelColor(x, y, pal::kOutlineInner);
            }
        }
    }
}

} // namespace skingen
