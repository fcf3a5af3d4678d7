/*
 * Checks how a skin slot and a drawing scale become a file name, and how a device pixel ratio
 * picks a scale. Scale 2 adds "@2x" before each slot's own extension. Slots outside 0 to
 * kSkinSlotCount-1 give an empty name, and names stay unique across all slots and every scale in
 * kSkinScales.
 */
#include "look/skin_files.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace bexlan {
namespace {

TEST(SkinFiles, EachScaleHasItsOwnNameBesideTheTablesOne)
{
    EXPECT_EQ(SkinFileName(MainNormal, 1), "main_normal.jpg");
    EXPECT_EQ(SkinFileName(MainNormal, 2), "main_normal@2x.jpg");
    // Lossless pictures stay lossless, in a file of a sensible size.
    EXPECT_EQ(SkinFileName(MainMask, 2), "main_mask@2x.png");
    EXPECT_EQ(SkinFileName(ArrowDown, 2), "arrow_down@2x.png");
    EXPECT_EQ(SkinFileName(MacroSelectFirst + 2, 2), "macro_select_EN@2x.jpg");
    EXPECT_EQ(SkinFileName(-1, 1), "");
    EXPECT_EQ(SkinFileName(kSkinSlotCount, 2), "");

    std::set<std::string> names;
    for (int slot = 0; slot < kSkinSlotCount; ++slot) {
        for (const int scale : kSkinScales) {
            EXPECT_TRUE(names.insert(SkinFileName(slot, scale)).second)
                << SkinFileName(slot, scale) << " named twice";
        }
    }
}

// Ratios go to the nearer drawn scale, with 1.5 rounding up. Anything above 2 stays at 2, and NaN
// falls back to 1.
TEST(SkinFiles, RatiosTakeTheNearestDrawnScale)
{
    const std::pair<double, int> cases[] = {
        {0.5, 1}, {1.0, 1}, {1.25, 1},
        {1.4, 1}, {1.5, 2}, {1.75, 2},
        {2.0, 2}, {3.0, 2}, {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const auto& [ratio, scale] : cases) {
        EXPECT_EQ(SkinScaleFor(ratio), scale) << ratio;
    }
}

} // namespace
} // namespace bexlan
