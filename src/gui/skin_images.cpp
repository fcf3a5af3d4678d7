#include "gui/skin_images.h"

#include <QFile>
#include <QImageReader>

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

} // namespace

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
        if (entry.image || entry.mask || entry.pending.valid()) {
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
            promise.set_value(decode(slot, ratio));
        }
    }));
}

SkinImages::Decoded SkinImages::decodeFile(int slot, int scale) const
{
    const QString path = QFile::decodeName(pathOf(slot, scale).native().c_str());
    QImageReader reader(path);
    Decoded decoded{reader.read(), {}};
    if (decoded.image.isNull()) {
        decoded.error = reader.errorString();
    } else if (decoded.image.format() != QImage::Format_RGB32) {
        decoded.image.convertTo(QImage::Format_RGB32);
    }
    decoded.image.setDevicePixelRatio(scale);
    return decoded;
}

SkinImages::Decoded SkinImages::decode(int slot, qreal ratio) const
{
    const int scale = SkinScaleFor(ratio);
    Decoded decoded = decodeFile(slot, scale);
    if (decoded.image.isNull() && scale != 1) {
        std::error_code error;
        if (std::filesystem::exists(pathOf(slot, scale), error)) {
            std::fprintf(stderr, "bexlan: cannot decode %s: %s\n", pathOf(slot, scale).c_str(),
                         qUtf8Printable(decoded.error));
        }
        decoded = decodeFile(slot, 1);
    }
    if (decoded.image.isNull() || decoded.image.devicePixelRatio() == ratio) {
        return decoded;
    }
    // Resampled once to the pixels the window has, so frames copy it pixel for pixel.
    const qreal from = decoded.image.devicePixelRatio();
    const QSize pixels(static_cast<int>(std::lround(decoded.image.width() / from * ratio)),
                       static_cast<int>(std::lround(decoded.image.height() / from * ratio)));
    decoded.image = decoded.image.scaled(pixels, Qt::IgnoreAspectRatio,
                                         losslessSlot(slot) ? Qt::FastTransformation
                                                            : Qt::SmoothTransformation);
    decoded.image.setDevicePixelRatio(ratio);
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

SkinImages::Decoded SkinImages::take(int slot, qreal ratio, Entry& entry)
{
    // get() moves the picture out, so the promise left with the decoding thread keeps none.
    Decoded decoded = entry.pending.valid() ? entry.pending.get() : decode(slot, ratio);
    if (decoded.image.isNull()) {
        std::fprintf(stderr, "bexlan: cannot decode %s: %s\n", pathOf(slot).c_str(),
                     qUtf8Printable(decoded.error));
    }
    return decoded;
}

const QImage& SkinImages::image(int slot, qreal ratio)
{
    static const QImage none;
    if (slot < 0 || slot >= kSkinSlotCount) {
        return none;
    }
    Entry& entry = m_entries[keyOf(slot, ratio)];
    if (!entry.image) {
        entry.image = take(slot, ratio, entry).image;
    }
    return *entry.image;
}

const WindowMask* SkinImages::mask(int slot, qreal ratio)
{
    if (slot < 0 || slot >= kSkinSlotCount) {
        return nullptr;
    }
    Entry& entry = m_entries[keyOf(slot, ratio)];
    if (!entry.mask && !entry.image) {
        // Only the shape is kept: the picture goes, unless something asked for it as such.
        const QImage picture = take(slot, ratio, entry).image;
        if (picture.isNull()) {
            entry.image = picture; // a failure is reported once
            return nullptr;
        }
        entry.mask = std::make_unique<WindowMask>(picture);
    } else if (!entry.mask && !entry.image->isNull()) {
        entry.mask = std::make_unique<WindowMask>(*entry.image);
    }
    return entry.mask.get();
}

} // namespace bexlan
