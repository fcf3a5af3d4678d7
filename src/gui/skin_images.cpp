#include "gui/skin_images.h"

#include <QFile>
#include <QImageReader>

#include <cstdio>
#include <system_error>

namespace bexlan {

SkinImages::SkinImages(std::filesystem::path skinsDirectory)
    : m_directory(std::move(skinsDirectory))
{
}

SkinImages::~SkinImages()
{
    // A decode still running reads this object's folder: wait for it.
    if (m_prefetch.valid()) {
        m_prefetch.wait();
    }
}

void SkinImages::Prefetch(std::initializer_list<int> wanted)
{
    if (m_prefetch.valid()) {
        return; // one batch per object, decoded before anything else asks
    }
    auto promises = std::make_shared<std::vector<std::pair<int, std::promise<Decoded>>>>();
    for (int slot : wanted) {
        if (slot < 0 || slot >= kSkinSlotCount || m_images[static_cast<size_t>(slot)] ||
            m_pending[static_cast<size_t>(slot)].valid()) {
            continue;
        }
        promises->emplace_back(slot, std::promise<Decoded>());
        m_pending[static_cast<size_t>(slot)] = promises->back().second.get_future().share();
    }
    m_prefetch = std::async(std::launch::async, [this, promises] {
        for (auto& [slot, promise] : *promises) {
            promise.set_value(decode(slot));
        }
    });
}

SkinImages::Decoded SkinImages::decode(int slot) const
{
    const QString path = QFile::decodeName(pathOf(slot).native().c_str());
    QImageReader reader(path);
    Decoded decoded{reader.read(), {}};
    if (decoded.image.isNull()) {
        decoded.error = reader.errorString();
    } else if (decoded.image.format() != QImage::Format_RGB32) {
        decoded.image.convertTo(QImage::Format_RGB32);
    }
    return decoded;
}

std::filesystem::path SkinImages::pathOf(int slot) const
{
    if (slot < 0 || slot >= kSkinSlotCount) {
        return {};
    }
    return m_directory / SkinFileNames[static_cast<size_t>(slot)];
}

std::optional<int> SkinImages::firstMissing() const
{
    for (int slot = 0; slot < kSkinSlotCount; ++slot) {
        std::error_code error;
        if (!std::filesystem::exists(pathOf(slot), error)) {
            return slot;
        }
    }
    return std::nullopt;
}

const QImage& SkinImages::image(int slot)
{
    static const QImage none;
    if (slot < 0 || slot >= kSkinSlotCount) {
        return none;
    }
    auto& cached = m_images[static_cast<size_t>(slot)];
    if (!cached) {
        auto& pending = m_pending[static_cast<size_t>(slot)];
        Decoded decoded = pending.valid() ? pending.get() : decode(slot);
        pending = {};
        if (decoded.image.isNull()) {
            std::fprintf(stderr, "bexlan: cannot decode %s: %s\n", pathOf(slot).c_str(),
                         qUtf8Printable(decoded.error));
        }
        cached = std::move(decoded.image);
    }
    return *cached;
}

const WindowMask* SkinImages::mask(int slot)
{
    if (slot < 0 || slot >= kSkinSlotCount) {
        return nullptr;
    }
    auto& cached = m_masks[static_cast<size_t>(slot)];
    if (!cached) {
        const QImage& picture = image(slot);
        if (picture.isNull()) {
            return nullptr;
        }
        cached = std::make_unique<WindowMask>(picture);
    }
    return cached.get();
}

} // namespace bexlan
