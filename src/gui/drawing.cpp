#include "gui/drawing.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>

#include <array>
#include <cstdint>

namespace bexlan {

namespace {

const QColor kMissingBackground(24, 24, 28);

bool platformShapesWindows()
{
    // The offscreen platform has no window shapes and warns for every attempt.
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// PNG's chunk checksum: CRC-32 (ISO 3309) over the chunk's type and data.
uint32_t pngCrc(const QByteArray& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& bytes, uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The file starts with the 8-byte signature and the IHDR chunk (4 length, 4 type, 13 data,
// 4 checksum); byte 25 is IHDR's colour type, 2 for RGB.
constexpr qsizetype kAfterHeader = 8 + 4 + 4 + 13 + 4;
constexpr qsizetype kColourTypeAt = 8 + 4 + 4 + 9;
constexpr char kTrueColour = 2;

} // namespace

Status SaveColourKeyedPng(const QImage& frame, QRgb key, const QString& path, int quality)
{
    const auto failed = [](const QString& why) {
        return MakeError(std::errc::io_error, why.toStdString());
    };
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "png");
    encoder.setQuality(quality);
    if (!encoder.write(frame.convertToFormat(QImage::Format_RGB32))) {
        return failed(encoder.errorString());
    }
    if (png.size() <= kAfterHeader || png.at(kColourTypeAt) != kTrueColour) {
        return failed(QStringLiteral("unexpected PNG layout"));
    }
    // tRNS for RGB: the one colour that is transparent, each channel as 16 bits.
    QByteArray chunk("tRNS");
    for (const int channel : {qRed(key), qGreen(key), qBlue(key)}) {
        appendBigEndian(chunk, static_cast<uint32_t>(channel), 2);
    }
    QByteArray transparency;
    appendBigEndian(transparency, static_cast<uint32_t>(chunk.size() - 4), 4);
    transparency.append(chunk);
    appendBigEndian(transparency, pngCrc(chunk), 4);
    png.insert(kAfterHeader, transparency);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        return failed(file.errorString());
    }
    return {};
}

QRect ShapeFromMask(QWidget& window, const WindowMask& mask)
{
    const QSize size = mask.size();
    window.setFixedSize(size);
    if (platformShapesWindows() && !mask.shape().isEmpty()) {
        window.setMask(mask.shape());
    }
    QRect desktop(0, 0, size.width(), size.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        desktop = screen->geometry();
    }
    const int desktopRight = desktop.x() + desktop.width();
    const int desktopBottom = desktop.y() + desktop.height();
    const QRect rect((desktopRight - size.width()) / 2, (desktopBottom - size.height()) / 2,
                     size.width(), size.height());
    window.move(rect.topLeft());
    return rect;
}

void ComposeFrame(QImage& frame, const QImage& base, const WindowMask& mask, const QFont& font,
                  const std::function<void(QPainter&)>& draw)
{
    if (frame.size() != mask.size() || frame.format() != QImage::Format_RGB32) {
        frame = QImage(mask.size(), QImage::Format_RGB32);
    }
    QPainter painter(&frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (base.isNull()) {
        painter.fillRect(frame.rect(), kMissingBackground);
    } else {
        painter.drawImage(0, 0, base);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    if (draw) {
        painter.save();
        draw(painter);
        painter.restore();
    }
    painter.drawImage(0, 0, mask.overlay());
}

void DrawImagePart(QPainter& frame, const QImage& image, const QRect& rect)
{
    if (image.isNull() || rect.isEmpty()) {
        return;
    }
    frame.drawImage(rect.topLeft(), image, rect);
}

QPalette MessageBoxPalette()
{
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, ToQColor(skin::kMessageBackground));
        palette.setColor(group, QPalette::WindowText, ToQColor(skin::kMessageText));
        palette.setColor(group, QPalette::Base, ToQColor(skin::kField));
        palette.setColor(group, QPalette::Text, ToQColor(skin::kMessageText));
        palette.setColor(group, QPalette::Button, ToQColor(skin::kMessageButton));
        palette.setColor(group, QPalette::ButtonText, ToQColor(skin::kMessageButtonText));
        palette.setColor(group, QPalette::Highlight, ToQColor(skin::kMessageHighlight));
        palette.setColor(group, QPalette::HighlightedText, ToQColor(skin::kTextWhite));
        palette.setColor(group, QPalette::Light, ToQColor(skin::kControlBorder));
        palette.setColor(group, QPalette::Mid, ToQColor(skin::kControlBorder));
        palette.setColor(group, QPalette::Dark, ToQColor(skin::kControlLow));
    }
    return palette;
}

QImage KeyedImage(const QImage& image, QSize size, QRgb key)
{
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    QImage scaled = image.convertToFormat(QImage::Format_RGB32)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage keyed(size, QImage::Format_ARGB32_Premultiplied);
    const QRgb opaqueKey = key | 0xFF000000u;
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb c = in[x] | 0xFF000000u;
            out[x] = c == opaqueKey ? 0u : c;
        }
    }
    return keyed;
}

} // namespace bexlan
