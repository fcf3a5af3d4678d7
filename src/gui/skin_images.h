#pragma once

#include "look/skin_files.h"

#include "gui/window_mask.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;

namespace bexlan {

// Makes every large allocation (a picture, a frame) a mapping of its own that goes back to the
// system when it is freed. Call once at the start of the process.
void ReturnFreedPicturesToTheSystem();

// The 31 skin images of a skins folder. Start-up only checks that every file is there and
// readable; a picture is decoded the first time a window draws it, at the density that window
// needs, and kept until the object goes away, so no file is decoded twice for a density and
// pages never shown cost nothing.
//
// A density is a device pixel ratio. Ratio 1 is the files of the table; ratio 2 their "@2x"
// companions; any other ratio is resampled once from the nearer of the two (SkinScaleFor). A
// missing or undecodable "@2x" file falls back to the scale-1 one, enlarged.
class SkinImages {
public:
    explicit SkinImages(std::filesystem::path skinsDirectory);
    ~SkinImages();
    SkinImages(const SkinImages&) = delete;
    SkinImages& operator=(const SkinImages&) = delete;

    const std::filesystem::path& directory() const { return m_directory; }
    // The file of a slot's picture drawn at `scale` (1 or 2).
    std::filesystem::path pathOf(int slot, int scale = 1) const;

    // The first slot, in slot order, whose scale-1 file is not there or cannot be read;
    // nullopt when all can.
    std::optional<int> firstMissing() const;

    // The decoded picture of a slot for `ratio`, as QImage::Format_RGB32 with that device pixel
    // ratio: a full-window picture has the window's size times the ratio. A file that exists
    // but does not decode yields a null image (and a warning on stderr once); drawing code
    // treats a null picture as absent. A slot outside 0-30 yields a null image too.
    const QImage& image(int slot, qreal ratio = 1);

    // True when the slot's file decoded; decodes it if that has not happened yet.
    bool decoded(int slot) { return !image(slot).isNull(); }

    // Starts decoding the `wanted` slots for `ratio`, in that order, on another thread, so
    // that the pictures the first frame needs are ready by the time it is composed; image()
    // waits for a slot still being decoded.
    void Prefetch(std::initializer_list<int> wanted, qreal ratio = 1);

    // The shape and outline of a mask slot (0, 10 or 14) for `ratio`, derived once from its
    // picture, whose pixels are not kept. nullptr when the mask does not decode.
    const WindowMask* mask(int slot, qreal ratio = 1);

    // Draws `rect` (window pixels) of a slot's picture for `ratio` to the same place, as
    // DrawImagePart does with the whole picture. Of a picture that only ever shows elements
    // in another look (SkinPictureParts), only those elements' rectangles are kept.
    void drawPart(QPainter& painter, int slot, qreal ratio, const QRect& rect);

private:
    // A rectangle of a picture: where it lies in window pixels, and where its pixels start.
    struct Part {
        QRect rect;
        QPoint pixelOrigin;
        QImage pixels;
    };
    struct Decoded {
        QImage image;
        std::optional<std::vector<Part>> parts; // instead of the image
        std::unique_ptr<WindowMask> mask;       // instead of the image
        QString error;
    };
    // A ratio to a hundredth, so that ratios that differ by rounding share their pictures.
    using Key = std::pair<int, int>;
    struct Entry {
        std::future<Decoded> pending;
        std::optional<QImage> image;
        std::optional<std::vector<Part>> parts;
        std::unique_ptr<WindowMask> mask;
    };
    // What is kept of a decoded picture: all of it, the parts the windows draw, or the shape.
    enum class Keep { Whole, Parts, Shape };
    static Key keyOf(int slot, qreal ratio);
    Decoded decode(int slot, qreal ratio, Keep keep) const;
    Decoded decodeFile(int slot, int scale, Keep keep) const;
    // Waits for a prefetch of the entry and keeps what it decoded.
    void settle(int slot, Entry& entry);
    void reportFailure(int slot, const Decoded& decoded) const;

    std::filesystem::path m_directory;
    std::map<Key, Entry> m_entries;
    std::vector<std::future<void>> m_prefetches;
};

} // namespace bexlan
