#pragma once

#include "dispatch/region_table.h"
#include "look/skin_palette.h"

namespace bexlan {

// The keyboard focus ring every skinned window draws around its focused control: a frame
// kFocusRingWidth pixels wide, kFocusRingGap pixels out from the control, so that it lies on
// the surface around the control rather than on the control's own looks. It must stand out
// (kFocusContrast) against every surface and every look of the skins.
inline constexpr int kFocusRingGap = 1;
inline constexpr int kFocusRingWidth = 2;
inline constexpr double kFocusContrast = 3.0;

namespace skin {
inline constexpr Rgb kFocusRing{255, 255, 255};
} // namespace skin

// The rectangle the ring's outer edge encloses.
constexpr Rect FocusRingBounds(const Rect& control)
{
    constexpr int out = kFocusRingGap + kFocusRingWidth;
    return {control.left - out, control.top - out, control.right + out, control.bottom + out};
}

} // namespace bexlan
