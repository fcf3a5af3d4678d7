/*
 * Draws the application icon and writes it as PNG files in an icon-theme layout. drawAppIcon
 * paints in a 128-unit square scaled to the pixel size asked, and writeAppIcons does that once per
 * entry of kIconSizes, writing each image through a save file. It returns an empty string when
 * every size is written, or a message about the first that fails; sizes written before it stay on
 * disk.
 */
#include "app_icon.h"

#include <QDir>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>

namespace skingen {

namespace {

// The SVG's view box: every coordinate below is in it.
constexpr qreal kViewBox = 128;

// A hexagon pointed at top and bottom on x = 64, with upright sides at left and right between
// heights upper and lower.
QPolygonF hexagon(qreal top, qreal bottom, qreal left, qreal right, qreal upper, qreal lower)
{
    const qreal middle = kViewBox / 2;
    return QPolygonF({QPointF(middle, top), QPointF(right, upper), QPointF(right, lower),
                      QPointF(middle, bottom), QPointF(left, lower), QPointF(left, upper)});
}

} // namespace

QImage drawAppIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling maps the view box onto the image, so at size 48 one unit is 0.375 pixels, pen widths
    // included.
    p.scale(size / kViewBox, size / kViewBox);

    QLinearGradient face(0, 6, 0, 122);
    face.setColorAt(0, QColor(0x1a, 0x21, 0x2f));
    face.setColorAt(1, QColor(0x0c, 0x0e, 0x13));
    p.setPen(QPen(QColor(0x2c, 0x3a, 0x52), 3));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(6, 6, 116, 116), 22, 22);

    QLinearGradient hex(22.4, 16, 105.6, 112);
    hex.setColorAt(0, QColor(0x5c, 0xa6, 0xff));
    hex.setColorAt(1, QColor(0x07, 0x6f, 0xb8));
    p.setPen(Qt::NoPen);
    p.setBrush(hex);
    p.drawPolygon(hexagon(16, 112, 22.4, 105.6, 40, 88));

    p.setPen(QPen(QColor(255, 255, 255, 89), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(hexagon(24, 104, 29.4, 98.6, 44, 84));

    // The white mark: a top bar from y 42 to 50, a diagonal, then a bottom bar from y 80 to 88.
    QPainterPath z;
    z.moveTo(42, 42);
    z.lineTo(86, 42);
    z.lineTo(86, 50);
    z.lineTo(55, 80);
    z.lineTo(86, 80);
    z.lineTo(86, 88);
    z.lineTo(42, 88);
    z.lineTo(42, 80);
    z.lineTo(73, 50);
    z.lineTo(42, 50);
    z.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(z);
    p.end();
    return icon;
}

QString writeAppIcons(const QString& directory)
{
    for (const int size : kIconSizes) {
        const QString folder =
            QDir(directory).filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder)) {
            return QStringLiteral("cannot create %1").arg(folder);
        }
        const QString path = QDir(folder).filePath(QStringLiteral("bexlan.png"));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        }
        QImageWriter writer(&file, "png");
        if (!writer.write(drawAppIcon(size))) {
            // Cancelling leaves no partial PNG at the path.
            file.cancelWriting();
            return QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString());
        }
        if (!file.commit()) {
            return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        }
    }
    return QString();
}

} // namespace skingen
