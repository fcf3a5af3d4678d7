#pragma once

#include "look/skin_files.h"

#include "gui/window_mask.h"

#include <QImage>
#include <QString>

#include <array>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

namespace bexlan {

// The 31 skin images of a skins folder. Start-up only checks that every file exists; a
// picture is decoded the first time it is asked for and kept until the object goes away,
// so no file is decoded twice and pages never shown cost nothing.
class SkinImages {
public:
    explicit SkinImages(std::filesystem::path skinsDirectory);
    ~SkinImages();
    SkinImages(const SkinImages&) = delete;
    SkinImages& operator=(const SkinImages&) = delete;

    const std::filesystem::path& directory() const { return m_directory; }
    std::filesystem::path pathOf(int slot) const;

    // The first slot, in slot order, whose file does not exist; nullopt when all do.
    std::optional<int> firstMissing() const;

    // The decoded picture of a slot, as QImage::Format_RGB32. A file that exists but does
    // not decode yields a null image (and a warning on stderr once); drawing code treats a
    // null picture as absent. A slot outside 0-30 yields a null image too.
    const QImage& image(int slot);

    // True when the slot's file decoded; decodes it if that has not happened yet.
    bool decoded(int slot) { return !image(slot).isNull(); }

    // Starts decoding the `wanted` slots, in that order, on another thread, so that the
    // pictures the first frame needs are ready by the time it is composed; image() waits for
    // a slot still being decoded.
    void Prefetch(std::initializer_list<int> wanted);

    // The shape and overlay of a mask slot (0, 10 or 14), derived once from its picture.
    // nullptr when the mask does not decode.
    const WindowMask* mask(int slot);

private:
    struct Decoded {
        QImage image;
        QString error;
    };
    Decoded decode(int slot) const;

    std::filesystem::path m_directory;
    std::array<std::shared_future<Decoded>, kSkinSlotCount> m_pending;
    std::future<void> m_prefetch;
    std::array<std::optional<QImage>, kSkinSlotCount> m_images;
    std::array<std::unique_ptr<WindowMask>, kSkinSlotCount> m_masks;
};

} // namespace bexlan
