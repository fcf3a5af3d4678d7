#include "look/skin_files.h"

#include <cmath>

namespace bexlan {

std::string SkinFileName(int slot, int scale)
{
    if (slot < 0 || slot >= kSkinSlotCount) {
        return {};
    }
    const std::string_view name = SkinFileNames[static_cast<size_t>(slot)];
    if (scale == 1) {
        return std::string(name);
    }
    const size_t dot = name.rfind('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension = name.substr(dot);
    return std::string(stem) + "@" + std::to_string(scale) + "x" +
           (extension == ".bmp" ? std::string(".png") : std::string(extension));
}

int SkinScaleFor(double devicePixelRatio)
{
    // Halfway between 1 and 2 on a logarithmic scale is the square root of 2.
    return std::isfinite(devicePixelRatio) && devicePixelRatio >= std::sqrt(2.0) ? 2 : 1;
}

} // namespace bexlan
