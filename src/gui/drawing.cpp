/*
 * Drawing helpers for the skinned windows: composing a frame from a base picture, painted extras
 * and a window mask; sizing, shaping and centring a window from that mask; copying parts of
 * pictures at their device pixel ratio; and turning a key colour into transparency, either in a
 * picture or in a saved PNG. It also builds the message-box palette and tells whether the platform
 * composites windows. The PNG writer lets Qt encode and then splices its own tRNS chunk into the
 * bytes, so it checks the encoder's layout before touching it.
 */
#include "gui/drawing.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>

#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace bexlan {

namespace {

// The fill used when a frame has no base picture.
const QColor kMissingBackground(24, 24, 28);

bool platformShapesWindows()
{
    // The offscreen platform has no window shapes and warns for every attempt.
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// PNG's chunk checksum: CRC-32 (ISO 3309) over the chunk's type and data.
uint32_t pngCrc(const QByteArray& bytes)
{
    // Built on the first call and kept: each of the 256 entries is the checksum of one byte value
    // after eight shift-and-xor steps.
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
    // Starts with all bits set and inverts at the end, as CRC-32 requires; an empty input gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& bytes, uint32_t value, int size)
{
    // Writes the low `size` bytes, most significant first: 258 with size 2 gives the bytes 0x01
    // 0x02; higher bytes are dropped.
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The file starts with the 8-byte signature and the IHDR chunk (4 length, 4 type, 13 data,
// 4 checksum); byte 25 is IHDR's colour type, 2 for RGB.
constexpr qsizetype kAfterHeader = 8 + 4 + 4 + 13 + 4;
// 8 + 4 + 4 + 9 = 25: width (4), height (4) and bit depth (1) come before the colour type in
// IHDR's data.
constexpr qsizetype kColourTypeAt = 8 + 4 + 4 + 9;
constexpr char kTrueColour = 2;

} // namespace

Status SaveColourKeyedPng(const QImage& frame, QRgb key, const QString& path, int quality)
{
    // Every failure is reported as io_error with Qt's own message text.
    const auto failed = [](const QString& why) {
        return MakeError(std::errc::io_error, why.toStdString());
    };
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "png");
    encoder.setQuality(quality);
    // Converting to RGB32 leaves the encoder no alpha to write, which the tRNS chunk for RGB below
    // needs.
    if (!encoder.write(frame.convertToFormat(QImage::Format_RGB32))) {
        return failed(encoder.errorString());
    }
    // The chunk is spliced in right after IHDR, so the bytes must reach past IHDR and say RGB; any
    // other layout is refused rather than written wrong.
    if (png.size() <= kAfterHeader || png.at(kColourTypeAt) != kTrueColour) {
        return failed(QStringLiteral("unexpected PNG layout"));
    }
    // tRNS for RGB: the one colour that is transparent, each channel as 16 bits.
    QByteArray chunk("tRNS");
    // Each 8-bit channel goes out as a 16-bit big-endian sample: red 255 becomes 0x00 0xFF.
    for (const int channel : {qRed(key), qGreen(key), qBlue(key)}) {
        appendBigEndian(chunk, static_cast<uint32_t>(channel), 2);
    }
    QByteArray transparency;
    // The length counts only the data, not the 4 type bytes: 10 - 4 = 6 bytes for three channels.
    appendBigEndian(transparency, static_cast<uint32_t>(chunk.size() - 4), 4);
    transparency.append(chunk);
    // The checksum covers type and data together, which is why both were built in one buffer.
    appendBigEndian(transparency, pngCrc(chunk), 4);
    // Directly after IHDR keeps tRNS ahead of the image data, as PNG's chunk order requires.
    png.insert(kAfterHeader, transparency);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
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
    // An empty shape leaves the window unmasked.
    if (platformShapesWindows() && !mask.shape().isEmpty()) {
        window.setMask(mask.shape());
    }
    // Without a primary screen this rectangle is the window's own size at the origin, which places
    // the window at (0,0).
    QRect desktop(0, 0, size.width(), size.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        desktop = screen->geometry();
    }
    const int desktopRight = desktop.x() + desktop.width();
    const int desktopBottom = desktop.y() + desktop.height();
    // For example, a 1920x1080 screen at (0,0) and a 400x300 mask give a top left of (760,390).
    const QRect rect((desktopRight - size.width()) / 2, (desktopBottom - size.height()) / 2,
                     size.width(), size.height());
    window.move(rect.topLeft());
    return rect;
}

void ComposeFrame(QImage& frame, const QImage& base, const WindowMask& mask, const QFont& font,
                  const std::function<void(QPainter&)>& draw, Outside outside)
{
    // Only a transparent outside needs an alpha channel.
    const QImage::Format format = outside == Outside::Transparent
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    // A reused frame keeps its old pixels, but the Source fill below overwrites the whole window
    // area.
    if (frame.size() != mask.pixelSize() || frame.format() != format) {
        frame = QImage(mask.pixelSize(), format);
    }
    frame.setDevicePixelRatio(mask.ratio());
    {
        QPainter painter(&frame);
        const QRectF window(QPointF(0, 0), QSizeF(mask.size()));
        // Source mode copies the base as it is, replacing what the reused frame held instead of
        // blending over it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (base.isNull()) {
            painter.fillRect(window, kMissingBackground);
        } else {
            painter.drawImage(window, base);
        }
        // Back to ordinary blending for what `draw` paints.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setFont(font);
        painter.setBackgroundMode(Qt::TransparentMode);
        if (draw) {
            draw(painter);
        }
    }
    // The painter's scope has closed, so its drawing is finished before the mask cuts the frame.
    mask.cut(frame, outside);
}

void DrawImagePart(QPainter& frame, const QImage& image, const QRect& rect)
{
    if (image.isNull() || rect.isEmpty()) {
        return;
    }
    DrawImageRect(frame, rect.topLeft(), image, rect);
}

void DrawImageRect(QPainter& painter, QPoint at, const QImage& image, const QRect& source)
{
    if (image.isNull() || source.isEmpty()) {
        return;
    }
    // Source rectangles are in window pixels; the ratio picks the picture's own pixels: at ratio
    // 2, source (10,10,20,20) reads (20,20,40,40) and fills 20x20 window pixels at `at`.
    const qreal r = image.devicePixelRatio();
    painter.drawImage(
        QRectF(at, source.size()), image,
        QRectF(source.x() * r, source.y() * r, source.width() * r, source.height() * r));
}

QPalette MessageBoxPalette()
{
    QPalette palette;
    // Only the Active and Inactive groups are set; the Disabled group keeps the default palette's
    // colours.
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

QImage KeyedImage(const QImage& image, QSize size, QRgb key, qreal ratio)
{
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    // The size in device pixels: 100x50 at ratio 1.5 gives 150x75.
    const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
    QImage scaled = image.convertToFormat(QImage::Format_RGB32)
                        .scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage keyed(pixels, QImage::Format_ARGB32_Premultiplied);
    // Alpha is forced on both sides, so only the colour is compared.
    const QRgb opaqueKey = key | 0xFF000000u;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb c = in[x] | 0xFF000000u;
            // A matching pixel becomes 0, fully transparent in premultiplied form; every other
            // pixel stays opaque.
            out[x] = c == opaqueKey ? 0u : c;
        }
    }
    // With the ratio set, painters draw it at `size` window pixels.
    keyed.setDevicePixelRatio(ratio);
    return keyed;
}

bool PlatformComposites()
{
    const QString platform = QGuiApplication::platformName();
    // Covers every Wayland platform name, such as "wayland-egl".
    if (platform.startsWith(QLatin1String("wayland"))) {
        return true;
    }
    if (platform != QLatin1String("xcb")) {
        return false;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    // The screen number is what follows the last dot, but only when that dot comes after the last
    // colon, so a dot in a host name is ignored: ":1.2" gives 2, while "host.lan:0" and ":0" give
    // 0.
    const QByteArray screen = dot > colon ? display.mid(dot + 1) : QByteArray("0");
    const QByteArray name = "_NET_WM_CM_S" + screen;
    xcb_connection_t* connection = x11->connection();
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData());
    // xcb allocates its replies with malloc, so std::free releases them.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    // A failed reply and a selection without an owner both read as no compositing.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace bexlan
