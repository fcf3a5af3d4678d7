#pragma once

#include "dispatch/region_table.h"
#include "look/skin_palette.h"

#include <span>

namespace bexlan {

// What the skins show under each region: the element drawn there and the cards the regions
// sit on. tools/skingen draws from it; the windows' text colours are checked against it.

// The element skingen draws in a region's rectangle. A caption is plain: its text lies on
// whatever surface is under it.
enum class SkinWidget {
    Caption,
    Slot,
    OptionMark, // a radio mark in the region's first pixels, its caption on the surface
    CheckMark,
    Pill,
    Chip,
    SpinArrow,
    NumberBox,
    Track,
    PushButton,
    PrimaryButton,
    Inset,
    List,
    Field,
    Underline,
    WindowBox,
    Tab,
    Swatch,
    Ring,
};

SkinWidget MainRegionWidget(int region);

enum class SkinWindow { MainBasic, MainAdvanced, MainColor, MacroEditor, MacroChooser, KeyWindow };

// A rounded panel; `headerHeight` pixels at its top are a shaded band (0: none).
struct SkinCard {
    Rect rect;
    int headerHeight;
};

// The cards of a window, in drawing order.
std::span<const SkinCard> CardsOf(SkinWindow window);
int TitleBarHeight(SkinWindow window);

// The surface skingen paints at a point: a card's header band or body, the title bar or the
// window's background.
Fill SurfaceAt(SkinWindow window, int x, int y);

// What lies under the text of a region drawn in `look`.
Fill MainTextBackground(Page page, int region, SkinLook look);
Fill EditorTextBackground(EditorRegion region, SkinLook look);
Fill ChooserTextBackground(ChooserRegion region, SkinLook look);
Fill KeyWindowTextBackground(KeyWindowRegion region, SkinLook look);

// The editor's counters sit on the event list.
Fill EditorCounterBackground();

} // namespace bexlan
