#pragma once

#include "dispatch/region_table.h"

#include <array>
#include <cstdint>

namespace bexlan {

struct Point {
    int32_t x;
    int32_t y;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t width;
    int32_t height;
};

// The sizes the skin images are drawn at. At run time a window takes its size from its mask
// image, so these only tie the generated skins to the region tables below.
inline constexpr Size kMainWindowSize{800, 600};
inline constexpr Size kMacroWindowSize{668, 484}; // macro editor and macro chooser
inline constexpr Size kKeyWindowSize{460, 260};

// Where each window draws its title picture, top left.
inline constexpr Point kMainTitlePosition{30, 15};
inline constexpr Point kMacroTitlePosition{20, 15}; // editor and chooser

// Macro editor: 20 regions, left, top, right, bottom, by EditorRegion.
extern const std::array<Rect, kEditorRegionCount> EditorRegionTable;

// Where the editor shows its size counter against the budget, right-aligned, and left of
// it the records the macro takes against a button's.
inline constexpr Rect kEditorSizeRect{590, 114, 640, 126};
inline constexpr Rect kEditorRecordsRect{480, 114, 586, 126};

// Where the editor and the key window say, in a session that gives them only the keys typed
// into them, that no other window's keys are recorded: one line under their cards.
inline constexpr Rect kEditorNoticeRect{20, 396, 648, 411};
inline constexpr Rect kKeyWindowNoticeRect{16, 181, 444, 196};

// Macro chooser: 8 regions, left, top, right, bottom, by ChooserRegion.
extern const std::array<Rect, kChooserRegionCount> ChooserRegionTable;

// Key-combination window: the captured combination, OK and cancel, by KeyWindowRegion; stored
// as left, top, width, height like the main table, and used converted.
extern const std::array<StoredRect, kKeyWindowRectCount> KeyWindowRects;

// The list rows of the editor and the chooser start at y 112.
inline constexpr int kListTop = 112;

// The first editor region containing the point, or EditorRegion::None.
EditorRegion EditorRegionAt(int x, int y);

// EditorRegionTable's rectangle of `region`; an empty rectangle for None.
Rect EditorRegionRect(EditorRegion region);

// The first chooser region containing the point, or ChooserRegion::None.
ChooserRegion ChooserRegionAt(int x, int y);

// ChooserRegionTable's rectangle of `region`; an empty rectangle for None.
Rect ChooserRegionRect(ChooserRegion region);

// KeyWindowRects[region] converted; an empty rectangle for None.
Rect KeyWindowRect(KeyWindowRegion region);

// The key window's button under the point: Ok, Cancel, or None.
KeyWindowRegion KeyWindowButtonAt(int x, int y);

} // namespace bexlan
