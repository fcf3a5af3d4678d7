/*
 * Tests the region tables of the main window and of the macro and key windows. Stored left, top,
 * width and height rows must become rectangles whose right and bottom are exclusive, and the edge
 * rule must follow that convention. It also checks which regions are unplaced and that regions
 * shown together do not overlap, apart from one allowed pair. Further tests cover option captions,
 * pages by region number, and hit testing that takes the lowest number on the page shown. Every
 * rectangle must fit its window, and the overlap helper uses the same half-open rule as
 * RegionContains.
 */
#include "dispatch/region_table.h"
#include "dispatch/window_regions.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace bexlan {
namespace {

// Rectangles that only share an edge, such as a.right == b.left, do not overlap.
bool overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(RegionTable, ConvertsToRightAndBottomExclusive)
{
    // 470 + 100 gives right 570 and 236 + 18 gives bottom 254.
    EXPECT_EQ(ToRect(StoredRect{470, 236, 100, 18}), (Rect{470, 236, 570, 254}));
    EXPECT_EQ(ToRect(StoredRect{0, 0, 0, 0}), (Rect{0, 0, 0, 0}));

    // Rows of the region table written out, converted: one from each part of the window, and
    // the table's ends.
    const std::pair<Region, Rect> rows[] = {
        {Button1, {284, 157, 384, 181}},      {Button10, {284, 414, 408, 438}},
        {SingleColor, {451, 144, 529, 162}},  {XDpi, {708, 447, 743, 463}},
        {WheelLines, {33, 302, 49, 318}},     {WheelScreen, {33, 323, 173, 339}},
        {MacroList, {649, 230, 764, 470}},    {ColorRing, {250, 227, 400, 377}},
        {C8, {702, 384, 732, 414}},           {Settings1, {21, 510, 71, 532}},
        {CloseBox, {749, 16, 783, 38}},       {OkButton, {527, 543, 607, 573}},
        {CancelButton, {701, 543, 781, 573}},
    };
    for (const auto& [region, rect] : rows) {
        // Streaming the region makes a failing row print its number.
        EXPECT_EQ(RegionRect(region), rect) << "region " << region;
    }
    // The edit box sits exactly on region 81, and the DPI slider where its thumb math expects.
    EXPECT_EQ(RegionRect(NameEditPlace), (Rect{470, 236, 570, 254}));
    // This rectangle is 237 pixels wide and 16 high, starting at x 432.
    EXPECT_EQ(RegionRect(DpiSlider), (Rect{432, 454, 669, 470}));
}

TEST(RegionTable, EdgeRuleIncludesLeftTopExcludesRightBottom)
{
    const Rect r{10, 20, 30, 40};
    struct Case {
        int x, y;
        bool inside;
    };
    // Each row probes one side of an edge: columns 10 and rows 20 are inside, column 30 and row 40
    // are outside, and the last pairs combine both edges.
    const Case cases[] = {
        {10, 20, true}, {29, 39, true},  {30, 20, false}, {10, 40, false},
        {9, 25, false}, {15, 19, false}, {29, 40, false}, {30, 39, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegionContains(r, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // A zero-size rectangle contains no point, not even its own corner.
    EXPECT_FALSE(RegionContains(Rect{5, 5, 5, 5}, 5, 5));
}

TEST(RegionTable, EmptyRegionsAreExactlyTheUnplacedOnes)
{
    // These are the only region numbers whose rectangle is empty.
    const std::set<int> expected = {19, 40, 41, 42, 43, 44, 45,  48, 49,
                                    50, 52, 53, 54, 56, 87, 113, 127};
    std::set<int> empty;
    for (int r = 0; r < kRegionCount; ++r) {
        if (RegionRect(r).isEmpty()) {
            empty.insert(r);
            // This is the overload that takes a region number, and it must agree with the empty
            // rectangle.
            EXPECT_FALSE(RegionContains(r, 0, 0)) << r;
        }
    }
    EXPECT_EQ(empty, expected);
}

TEST(RegionTable, OnlyRegions70And79OverlapOnOnePage)
{
    // Catches a mistyped rectangle: any other overlap within a page shown would make a
    // region unreachable in part.
    std::set<std::pair<int, int>> overlaps;
    for (int a = 0; a < kRegionCount; ++a) {
        for (int b = a + 1; b < kRegionCount; ++b) {
            const Page pa = RegionPage(a);
            const Page pb = RegionPage(b);
            // Page::All regions are shown with every page, so each of them is compared against all
            // other regions.
            const bool samePage = pa == pb || pa == Page::All || pb == Page::All;
            // Regions on the colour page are left out of this comparison.
            if (samePage && pa != Page::Color && pb != Page::Color &&
                overlap(RegionRect(a), RegionRect(b))) {
                overlaps.insert({a, b});
            }
        }
    }
    // The hit test below resolves this pair by returning 70 where both contain the point.
    EXPECT_EQ(overlaps, (std::set<std::pair<int, int>>{{70, 79}}));
}

// The captions that leave the region's first pixels to the skin's mark are exactly the
// lighting panel's options: the wheel's options keep their captions centred.
TEST(RegionTable, OptionCaptionsAreTheLightingPanelsMarks)
{
    std::set<int> captions;
    // The loop runs from -1 to kRegionCount, so numbers just outside the table are also checked
    // not to be captions.
    for (int r = -1; r <= kRegionCount; ++r) {
        if (IsOptionCaption(r)) {
            captions.insert(r);
        }
    }
    EXPECT_EQ(captions, (std::set<int>{SingleColor, Colorful, Breathing, LightOff1, AlwaysOn1,
                                       LightOff2, AlwaysOn2, LightOff3, AlwaysOn3}));
}

TEST(RegionTable, PagesByNumber)
{
    // 0 to 55 is Basic, 56 to 86 Advanced, 87 to 112 Color, 113 to 130 All, and any other number
    // None.
    const std::pair<int, Page> cases[] = {
        {0, Page::Basic},  {55, Page::Basic},  {56, Page::Advanced}, {86, Page::Advanced},
        {87, Page::Color}, {112, Page::Color}, {113, Page::All},     {130, Page::All},
        {131, Page::None}, {-1, Page::None},
    };
    for (const auto& [region, page] : cases) {
        EXPECT_EQ(RegionPage(region), page) << region;
    }
    // 128 falls in the All range, so it counts as on Basic and on Advanced, while 60 is on
    // Advanced only.
    EXPECT_TRUE(RegionOnPage(128, Page::Basic));
    EXPECT_TRUE(RegionOnPage(128, Page::Advanced));
    EXPECT_FALSE(RegionOnPage(60, Page::Basic));
    EXPECT_FALSE(RegionOnPage(kNoRegion, Page::Basic));
    EXPECT_FALSE(RegionContains(kNoRegion, 0, 0));
    EXPECT_TRUE(RegionRect(-1).isEmpty());
}

TEST(RegionTable, HitTestTakesLowestNumberOfThePageShown)
{
    struct Case {
        Page page;
        int x, y;
        int region;
    };
    const Case cases[] = {
        {Page::Advanced, 45, 306, 70},      // common square of 70 and 79
        {Page::Advanced, 48, 317, 70},      // its far corner
        {Page::Advanced, 49, 306, 79},      // just right of 70
        {Page::Basic, 500, 453, 51},        // DPI scale text acts as the slider
        {Page::Basic, 500, 454, 51},        // first row of the slider proper
        {Page::Basic, 690, 450, 51},        // scale beyond the slider's right end
        {Page::Basic, 320, 195, 1},         // button 2 slot
        {Page::Advanced, 320, 195, 72},     // the speed arrow over the hidden slot
        {Page::Basic, 260, 230, kNoRegion}, // the colour ring (103) is never hit
        {Page::Basic, 783, 16, kNoRegion},  // right edge of the close box
        {Page::Advanced, 782, 37, 124},     // close box on every page
        {Page::Basic, 0, 0, kNoRegion},
    };
    // The rows cover the overlap pair, the DPI scale standing for the slider, advanced regions
    // over hidden basic ones, the colour ring that is never hit, and the close box's exclusive
    // right edge.
    for (const Case& c : cases) {
        EXPECT_EQ(HitTest(c.page, c.x, c.y), c.region)
            << "page " << static_cast<int>(c.page) << " at " << c.x << "," << c.y;
    }
    // At the same point HitTest gave slider 51, so mapping the scale to the slider is done by
    // HitTest, not by RegionAt.
    EXPECT_EQ(RegionAt(Page::Basic, 500, 453), 13);
}

TEST(WindowRegions, MacroWindowsFindTheirRegions)
{
    struct Case {
        int x, y;
        int editor, chooser;
    };
    // x 639 and 640 at y 363 sit on either side of the right edge of editor region 0 and chooser
    // region 3, and the point 0,0 gives editor 20 and chooser 8.
    const Case cases[] = {
        {255, 112, 0, 3},  {639, 363, 0, 3},  {640, 363, 20, 8}, {20, 200, 11, 2},
        {150, 285, 14, 2}, {150, 291, 20, 2}, {620, 20, 17, 5},  {481, 427, 18, 6},
        {644, 456, 20, 8}, {100, 100, 20, 0}, {0, 0, 20, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegionIndex(EditorRegionAt(c.x, c.y)), c.editor) << c.x << "," << c.y;
        EXPECT_EQ(RegionIndex(ChooserRegionAt(c.x, c.y)), c.chooser) << c.x << "," << c.y;
    }
}

TEST(WindowRegions, KeyWindowButtons)
{
    // The rectangle spans x 312 to 369 and y 207 to 234, so x 370 and y 235 fall outside it.
    EXPECT_EQ(KeyWindowRect(KeyWindowRegion::Ok), (Rect{312, 207, 370, 235}));
    EXPECT_TRUE(KeyWindowRect(KeyWindowRegion::None).isEmpty());
    using enum KeyWindowRegion;
    struct Case {
        int x, y;
        KeyWindowRegion button;
    };
    // x 370 to 378 lies between Ok and Cancel and hits no button.
    const Case cases[] = {
        {312, 207, Ok},     {369, 234, Ok},   {370, 210, None}, {379, 207, Cancel},
        {438, 234, Cancel}, {439, 210, None}, {100, 100, None}, {312, 235, None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyWindowButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
    }
}

TEST(WindowRegions, EveryRegionFitsItsWindow)
{
    // Right and bottom may equal the window's width and height, because both are exclusive.
    const auto fits = [](const Rect& r, Size s) {
        return r.left >= 0 && r.top >= 0 && r.right <= s.width && r.bottom <= s.height;
    };
    for (int r = 0; r < kRegionCount; ++r) {
        EXPECT_TRUE(fits(RegionRect(r), kMainWindowSize)) << r;
    }
    for (const Rect& r : EditorRegionTable) {
        EXPECT_TRUE(fits(r, kMacroWindowSize));
    }
    for (const Rect& r : ChooserRegionTable) {
        EXPECT_TRUE(fits(r, kMacroWindowSize));
    }
    // Walks the KeyWindowRegion values by number, from 0 to kKeyWindowRectCount - 1.
    for (int i = 0; i < kKeyWindowRectCount; ++i) {
        EXPECT_TRUE(fits(KeyWindowRect(static_cast<KeyWindowRegion>(i)), kKeyWindowSize)) << i;
    }
}

} // namespace
} // namespace bexlan
