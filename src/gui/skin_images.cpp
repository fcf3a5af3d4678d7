#include "gui/skin_images.h"

#include "gui/drawing.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace bexlan {

namespace {

// Masks and thumbs carry colour keys, which a smooth resampling would blend away.
bool losslessSlot(int slot)
{
    return SkinFileNames[static_cast<size_t>(slot)].ends_with(".bmp");
}

bool maskSlot(int slot)
{
    return slot == MainMask || slot == SingleKeyMask || slot == MacroMask;
}

} // namespace

void ReturnFreedPicturesToTheSystem()
{
    // glibc raises its mapping threshold to the size of every large block freed, after which
    // pictures of that size come from the heap and stay resident once freed: a picture decoded
    // only to keep its parts or its shape would cost as much as one kept.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

SkinImages::SkinImages(std::filesystem::path skinsDirectory)
    : m_directory(std::move(skinsDirectory))
{
}

SkinImages::~SkinImages()
{
    // A decode still running reads this object's folder: wait for it.
    for (std::future<void>& prefetch : m_prefetches) {
        prefetch.wait();
    }
}

SkinImages::Key SkinImages::keyOf(int slot, qreal ratio)
{
    return {slot, static_cast<int>(std::lround(ratio * 100))};
}

void SkinImages::Prefetch(std::initializer_list<int> wanted, qreal ratio)
{
    auto promises = std::make_shared<std::vector<std::pair<int, std::promise<Decoded>>>>();
    for (int slot : wanted) {
        if (slot < 0 || slot >= kSkinSlotCount) {
            continue;
        }
        Entry& entry = m_entries[keyOf(slot, ratio)];
        if (entry.image || entry.parts || entry.mask || entry.pending.valid()) {
            continue;
        }
        promises->emplace_back(slot, std::promise<Decoded>());
        entry.pending = promises->back().second.get_future();
    }
    if (promises->empty()) {
        return;
    }
    m_prefetches.push_back(std::async(std::launch::async, [this, promises, ratio] {
        for (auto& [slot, promise] : *promises) {
            // Whatever a window needs of the picture is derived here, so that the picture's
            // pixels go before the next one is decoded.
            const Keep keep = maskSlot(slot)                   ? Keep::Shape
                              : SkinPictureParts(slot).empty() ? Keep::Whole
                                                               : Keep::Parts;
            promise.set_value(decode(slot, ratio, keep));
        }
    }));
}

SkinImages::Decoded SkinImages::decodeFile(int slot, int scale, Keep keep) const
{
    const QString path = QFile::decodeName(pathOf(slot, scale).native().c_str());
    QImageReader reader(path);
    Decoded decoded{reader.read(), std::nullopt, nullptr, {}};
    if (decoded.image.isNull()) {
        decoded.error = reader.errorString();
    } else if (decoded.image.format() != QImage::Format_RGB32 &&
               !(keep == Keep::Shape && decoded.image.format() == QImage::Format_Indexed8)) {
        // A mask with a palette is read as it is, a quarter of the size.
        decoded.image.convertTo(QImage::Format_RGB32);
    }
    decoded.image.setDevicePixelRatio(scale);
    return decoded;
}

SkinImages::Decoded SkinImages::decode(int slot, qreal ratio, Keep keep) const
{
    const int scale = SkinScaleFor(ratio);
    Decoded decoded = decodeFile(slot, scale, keep);
    if (decoded.image.isNull() && scale != 1) {
        std::error_code error;
        if (std::filesystem::exists(pathOf(slot, scale), error)) {
            std::fprintf(stderr, "bexlan: cannot decode %s: %s\n", pathOf(slot, scale).c_str(),
                         qUtf8Printable(decoded.error));
        }
        decoded = decodeFile(slot, 1, keep);
    }
    if (decoded.image.isNull()) {
        return decoded;
    }
    if (decoded.image.devicePixelRatio() != ratio) {
        // Resampled once to the pixels the window has, so frames copy it pixel for pixel.
        const qreal from = decoded.image.devicePixelRatio();
        const QSize pixels(static_cast<int>(std::lround(decoded.image.width() / from * ratio)),
                           static_cast<int>(std::lround(decoded.image.height() / from * ratio)));
        decoded.image = decoded.image.scaled(pixels, Qt::IgnoreAspectRatio,
                                             losslessSlot(slot) ? Qt::FastTransformation
                                                                : Qt::SmoothTransformation);
        decoded.image.setDevicePixelRatio(ratio);
    }
    if (keep == Keep::Shape) {
        decoded.mask = std::make_unique<WindowMask>(decoded.image);
        decoded.image = QImage();
    } else if (keep == Keep::Parts) {
        std::vector<Part> parts;
        for (const Rect& rect : SkinPictureParts(slot)) {
            const QPoint origin(static_cast<int>(std::floor(rect.left * ratio)),
                                static_cast<int>(std::floor(rect.top * ratio)));
            const QPoint end(static_cast<int>(std::ceil(rect.right * ratio)),
                             static_cast<int>(std::ceil(rect.bottom * ratio)));
            QImage pixels = decoded.image.copy(QRect(origin, end - QPoint(1, 1)));
            pixels.setDevicePixelRatio(ratio);
            parts.push_back(Part{QRect(rect.left, rect.top, rect.width(), rect.height()), origin,
                                 std::move(pixels)});
        }
        decoded.parts = std::move(parts);
        decoded.image = QImage();
    }
    return decoded;
}

std::filesystem::path SkinImages::pathOf(int slot, int scale) const
{
    if (slot < 0 || slot >= kSkinSlotCount) {
        return {};
    }
    return m_directory / SkinFileName(slot, scale);
}

std::optional<int> SkinImages::firstMissing() const
{
    for (int slot = 0; slot < kSkinSlotCount; ++slot) {
        const std::filesystem::path path = pathOf(slot);
        std::error_code error;
        // A folder of that name, a dangling link or a file we may not read is as good as none.
        if (!std::filesystem::is_regular_file(path, error) ||
            !std::ifstream(path, std::ios::binary).is_open()) {
            return slot;
        }
    }
    return std::nullopt;
}

void SkinImages::reportFailure(int slot, const Decoded& decoded) const
{
    std::fprintf(stderr, "bexlan: cannot decode %s: %s\n", pathOf(slot).c_str(),
                 qUtf8Printable(decoded.error));
}

void SkinImages::settle(int slot, Entry& entry)
{
    if (!entry.pending.valid()) {
        return;
    }
    // get() moves the picture out, so the promise left with the decoding thread keeps none.
    Decoded decoded = entry.pending.get();
    if (decoded.parts) {
        entry.parts = std::move(decoded.parts);
        return;
    }
    if (decoded.mask) {
        entry.mask = std::move(decoded.mask);
        return;
    }
    if (decoded.image.isNull()) {
        reportFailure(slot, decoded);
    }
    entry.image = std::move(decoded.image);
}

const QImage& SkinImages::image(int slot, qreal ratio)
{
    static const QImage none;
    if (slot < 0 || slot >= kSkinSlotCount) {
        return none;
    }
    Entry& entry = m_entries[keyOf(slot, ratio)];
    settle(slot, entry);
    if (!entry.image) {
        // A picture kept only as parts or a shape is decoded whole again.
        Decoded decoded = decode(slot, ratio, Keep::Whole);
        if (decoded.image.isNull()) {
            reportFailure(slot, decoded);
        }
        entry.image = std::move(decoded.image);
    }
    return *entry.image;
}

void SkinImages::drawPart(QPainter& painter, int slot, qreal ratio, const QRect& rect)
{
    if (slot < 0 || slot >= kSkinSlotCount || rect.isEmpty()) {
        return;
    }
    Entry& entry = m_entries[keyOf(slot, ratio)];
    settle(slot, entry);
    if (!entry.parts && !entry.image && !SkinPictureParts(slot).empty()) {
        Decoded decoded = decode(slot, ratio, Keep::Parts);
        if (decoded.parts) {
            entry.parts = std::move(decoded.parts);
        } else {
            reportFailure(slot, decoded);
            entry.image = QImage(); // a failure is reported once
        }
    }
    if (entry.parts) {
        for (const Part& part : *entry.parts) {
            if (part.rect.contains(rect)) {
                const qreal r = part.pixels.devicePixelRatio();
                painter.drawImage(QRectF(rect), part.pixels,
                                  QRectF(rect.x() * r - part.pixelOrigin.x(),
                                         rect.y() * r - part.pixelOrigin.y(), rect.width() * r,
                                         rect.height() * r));
                return;
            }
        }
    }
    // A rectangle no part holds, or a picture kept whole.
    DrawImagePart(painter, image(slot, ratio), rect);
}

const WindowMask* SkinImages::mask(int slot, qreal ratio)
{
    if (slot < 0 || slot >= kSkinSlotCount) {
        return nullptr;
    }
    Entry& entry = m_entries[keyOf(slot, ratio)];
    settle(slot, entry);
    if (entry.mask) {
        return entry.mask.get();
    }
    if (entry.image) {
        if (!entry.image->isNull()) {
            entry.mask = std::make_unique<WindowMask>(*entry.image);
        }
        return entry.mask.get();
    }
    // Only the shape is kept: the picture goes, unless something asked for it as such.
    Decoded decoded = decode(slot, ratio, Keep::Shape);
    if (!decoded.mask) {
        reportFailure(slot, decoded);
        entry.image = QImage(); // a failure is reported once
        return nullptr;
    }
    entry.mask = std::move(decoded.mask);
    return entry.mask.get();
}

} // namespace bexlan
