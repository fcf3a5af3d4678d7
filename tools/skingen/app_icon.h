#pragma once

#include <QImage>
#include <QString>

#include <array>

namespace skingen {

// The sizes of the hicolor icon theme that desktops ask for, 16 to 256 pixels.
inline constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon (data/icons/hicolor/scalable/apps/bexlan.svg) drawn at `size` pixels.
QImage drawAppIcon(int size);

// Writes DIRECTORY/hicolor/NxN/apps/bexlan.png for every size. Returns an error message,
// empty on success.
QString writeAppIcons(const QString& directory);

} // namespace skingen
