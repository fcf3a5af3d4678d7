#pragma once

#include "dispatch/region_table.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bexlan {

// Slots of the skin images; other windows find their pictures by these numbers.
enum SkinSlot : int {
    MainMask = 0,
    MainNormal = 1,
    MainOver = 2,
    MainDown = 3,
    AdvancedNormal = 4,
    AdvancedOver = 5,
    AdvancedDown = 6,
    ColorNormal = 7,
    ColorOver = 8,
    ColorDown = 9,
    SingleKeyMask = 10,
    SingleKeyNormal = 11,
    SingleKeyOver = 12,
    SingleKeyDown = 13,
    MacroMask = 14,
    MacroDown = 15,
    MacroNormal = 16,
    MacroChoice = 17,
    ArrowUp = 18,
    ArrowDown = 19,
    ButtonFrames = 20,
    CheckFrames = 21,
    // A worded picture is found as the first slot of its group + the language.
    MainIconFirst = 22,
    MacroIconFirst = 25,
    MacroSelectFirst = 28,
};

inline constexpr int kSkinSlotCount = 31;
// Each worded picture in three languages, the last group last.
static_assert(MacroSelectFirst + 3 == kSkinSlotCount);

// The skin pictures by slot, as the program loads them and the skin generator writes them.
inline constexpr std::array<std::string_view, kSkinSlotCount> SkinFileNames{
    "main_mask.bmp",       "main_normal.jpg",     "main_over.jpg",       "main_down.jpg",
    "advanced_normal.jpg", "advanced_over.jpg",   "advanced_down.jpg",   "color_normal.jpg",
    "color_over.jpg",      "color_down.jpg",      "single_key_mask.bmp", "single_key_normal.jpg",
    "single_key_over.jpg", "single_key_down.jpg", "macro_mask.bmp",      "macro_down.jpg",
    "macro_normal.jpg",    "macro_choice.jpg",    "arrow_up.bmp",        "arrow_down.bmp",
    "button.jpg",          "check.jpg",           "main_icon_CH.jpg",    "main_icon_TW.jpg",
    "main_icon_EN.jpg",    "macro_icon_CH.jpg",   "macro_icon_TW.jpg",   "macro_icon_EN.jpg",
    "macro_select_CH.jpg", "macro_select_TW.jpg", "macro_select_EN.jpg",
};

// The skins are drawn at two pixel scales: the files above at 1, and beside each one the same
// picture at 2 for screens of twice the density ("main_normal@2x.jpg"; a lossless ".bmp" is
// "@2x.png" there, which keeps the large pictures small on disk). Only the files of scale 1
// are required; a window whose scale-2 picture is missing draws the other one enlarged.
inline constexpr int kSkinScales[] = {1, 2};

// The rectangles (window pixels) of a picture that the windows ever draw, for a picture that
// only shows elements in another look (set, or under the pointer) and is drawn region by
// region: the regions of its window or page. Empty for a picture drawn whole.
std::vector<Rect> SkinPictureParts(int slot);

// The file name of a slot's picture at `scale` (1 or 2); "" for a slot outside the table.
std::string SkinFileName(int slot, int scale);

// The drawn scale whose pictures suit a device pixel ratio best: the nearest one on a
// logarithmic scale (a picture enlarged or reduced by a factor f loses about the same either
// way), so 1.25 takes the scale-1 pictures and 1.5 and 3 the scale-2 ones.
int SkinScaleFor(double devicePixelRatio);

} // namespace bexlan
