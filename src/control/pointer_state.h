#pragma once

#include "core/regions.h"
#include "dispatch/region_table.h"
#include "dispatch/window_regions.h"

namespace bexlan {

enum class DragState { Idle, Dragging };

// How a skinned window follows the pointer: the region under it, and the window's drag.
struct PointerState {
    // `noRegion` is the window's number for "no region", which the hot region starts at.
    explicit PointerState(int noRegion = kNoRegion) : HotRegion(noRegion), LastHotRegion(noRegion)
    {
    }

    // The window in screen coordinates; follows drags.
    Rect WindowRect{0, 0, 0, 0};
    DragState Dragging = DragState::Idle;
    // Where in the window the drag began.
    Point DragAnchor{0, 0};
    // The region under the pointer at the last press, move or release inside the window.
    int HotRegion;
    // HotRegion as last repainted.
    int LastHotRegion;
};

} // namespace bexlan
