/*
 * Maps each skin picture slot to the screen rectangles it covers and to its file name at a pixel
 * scale, and picks that scale from a device pixel ratio. A page's Over and Down pictures take that
 * page's non-empty regions. The key window's pictures take all its rects, and the macro picture
 * takes the editor's and chooser's non-empty regions. Any other slot gets no rectangles.
 */
#include "look/skin_files.h"

#include "dispatch/window_regions.h"

#include <cmath>

namespace bexlan {

namespace {

std::vector<Rect> regionsOf(Page page)
{
    std::vector<Rect> rects;
    for (int region = 0; region < kRegionCount; ++region) {
        if (RegionOnPage(region, page) && !RegionRect(region).isEmpty()) {
            rects.push_back(RegionRect(region));
        }
    }
    return rects;
}

} // namespace

std::vector<Rect> SkinPictureParts(int slot)
{
    switch (slot) {
    case MainOver:
    case MainDown:
        return regionsOf(Page::Basic);
    case AdvancedOver:
    case AdvancedDown:
        return regionsOf(Page::Advanced);
    case ColorOver:
    case ColorDown:
        return regionsOf(Page::Color);
    case SingleKeyOver:
    case SingleKeyDown: {
        std::vector<Rect> rects;
        for (int i = 0; i < kKeyWindowRectCount; ++i) {
            rects.push_back(KeyWindowRect(static_cast<KeyWindowRegion>(i)));
        }
        return rects;
    }
    case MacroDown: {
        // The editor's and the chooser's places under the pointer.
        std::vector<Rect> rects(EditorRegionTable.begin(), EditorRegionTable.end());
        rects.insert(rects.end(), ChooserRegionTable.begin(), ChooserRegionTable.end());
        std::erase_if(rects, [](const Rect& rect) { return rect.isEmpty(); });
        return rects;
    }
    default:
        return {};
    }
}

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
