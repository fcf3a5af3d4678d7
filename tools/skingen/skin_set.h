#pragma once

#include "look/skin_files.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace skingen {

inline constexpr int kSkinCount = bexlan::kSkinSlotCount;

struct Skin {
    int slot;
    QString fileName;
    QImage image;
};

// Draws the picture of one slot at `scale` (1 or 2), named as the program looks for it.
Skin renderSkin(int slot, int scale);

// Draws all 31 pictures at scale 1.
std::vector<Skin> renderSkins();

// Writes a picture into `directory` in the format its name asks for: BMP or PNG (lossless,
// for masks and the slider thumbs) or JPEG. The file is replaced whole or not at all.
// Returns an error message, empty on success.
QString writeSkin(const Skin& skin, const QString& directory);

} // namespace skingen
