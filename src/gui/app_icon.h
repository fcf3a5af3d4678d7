#pragma once

#include <QIcon>

#include <filesystem>

namespace bexlan {

// The program's icon from the PNGs of the hicolor theme's sizes that the build draws: beside
// the skins in a build tree or portable copy (DATA/icons/hicolor), or where an installed
// program's data folder has the icon theme beside it (PREFIX/share/icons/hicolor for
// PREFIX/share/bexlan). Without them, the icon theme's "bexlan".
QIcon AppIcon(const std::filesystem::path& dataDirectory);

} // namespace bexlan
