#include "dispatch/slider_rules.h"

#include "dispatch/region_table.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

Slider sliderOf(Region track)
{
    const std::optional<Slider> slider = SliderOfTrack(track);
    EXPECT_TRUE(slider.has_value()) << track;
    return slider.value_or(Slider{});
}

TEST(SliderRules, TracksAndTheValuesTheySet)
{
    const std::pair<Region, Region> sliders[] = {
        {DpiSlider, XDpi},        {XSpeedSlider, XSpeed},      {XScrollSlider, XScroll},
        {XDblClkSlider, XDblClk}, {SpareSlider1, SpareLevel1}, {SpareSlider3, SpareLevel3},
    };
    for (const auto& [track, value] : sliders) {
        EXPECT_EQ(sliderOf(track).value, value) << track;
    }
    for (int region : {int{DpiScale}, int{XDpi}, int{XSpeed}, 77, 81, kNoRegion, -1}) {
        EXPECT_EQ(SliderOfTrack(region), std::nullopt) << region;
    }
}

TEST(SliderRules, ReleaseSetsWholeStepsFromTheTracksLeftEdge)
{
    struct Case {
        Region track;
        int dx; // from the track's left edge
        int32_t value;
    };
    const Case cases[] = {
        {XSpeedSlider, 0, 0},    {XSpeedSlider, 22, 0},   {XSpeedSlider, 23, 1},
        {XScrollSlider, 120, 5}, {XDblClkSlider, 229, 9}, {XDblClkSlider, 230, 9},
        {XSpeedSlider, 236, 9}, // the last pixels stay at the arrows' top
        {DpiSlider, 0, 0},       {DpiSlider, 44, 0},      {DpiSlider, 45, 1},
        {DpiSlider, 236, 5},     {DpiSlider, 258, 5}, // under the scale, past the track's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.track << " at +" << c.dx);
        const Slider slider = sliderOf(c.track);
        EXPECT_EQ(SliderValueAt(slider, RegionRect(c.track).left + c.dx), c.value);
    }
}

TEST(SliderRules, BothEndsOfEveryTrackStayInTheArrowsRange)
{
    // Where a drag to either end is let go: the first and the last pixel of the track, and
    // (for DPI) of the scale above it, which acts as its track.
    const struct {
        Region track;
        int32_t first, last;
    } cases[] = {
        {XSpeedSlider, 0, 9}, {XScrollSlider, 0, 9}, {XDblClkSlider, 0, 9},
        {DpiSlider, 0, 5},    {DpiScale, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        const Slider slider = sliderOf(c.track == DpiScale ? DpiSlider : c.track);
        const Rect rect = RegionRect(c.track);
        EXPECT_EQ(SliderValueAt(slider, rect.left), c.first);
        EXPECT_EQ(SliderValueAt(slider, rect.right - 1), c.last);
        EXPECT_EQ(SliderValueAt(slider, rect.left - 1), c.first) << "left of the track";
        EXPECT_EQ(SliderValueAt(slider, rect.right + 40), c.last) << "right of the track";
    }
}

TEST(SliderRules, ThumbStandsAtItsValueAndNeverOffTheTrack)
{
    struct Case {
        Region track;
        int32_t value;
        int offset; // of the thumb's left edge from the track's
    };
    const Case cases[] = {
        {DpiSlider, 0, 30},       {DpiSlider, 1, 70},     {DpiSlider, 4, 190},
        {DpiSlider, 5, 230},      {DpiSlider, 9, 230},    {DpiSlider, -3, 30},
        {XSpeedSlider, 4, 96},    {XSpeedSlider, 9, 211}, {XSpeedSlider, 10, 211},
        {XScrollSlider, 40, 211}, {XDblClkSlider, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.track << " = " << c.value);
        EXPECT_EQ(SliderThumbLeft(sliderOf(c.track), c.value), RegionRect(c.track).left + c.offset);
    }
}

TEST(SliderRules, EveryValueAReleaseSetsHasItsOwnThumbPlaceOnTheTrack)
{
    // A release and the thumb drawn afterwards agree: the thumb moves with every value a
    // release can give, and its left edge stays on the track.
    for (Region track : {DpiSlider, XSpeedSlider, XScrollSlider, XDblClkSlider}) {
        SCOPED_TRACE(track);
        const Slider slider = sliderOf(track);
        const Rect rect = RegionRect(track);
        int lastThumb = -1;
        for (int x = rect.left; x < rect.right; ++x) {
            const int32_t value = SliderValueAt(slider, x);
            const int thumb = SliderThumbLeft(slider, value);
            EXPECT_EQ(SliderThumbStep(slider, value), value) << "x " << x;
            EXPECT_GE(thumb, lastThumb);
            EXPECT_GE(thumb, rect.left);
            EXPECT_LT(thumb, rect.right);
            lastThumb = thumb;
        }
    }
}

TEST(SliderRules, DpiNumbers)
{
    const std::pair<int32_t, int> cases[] = {{0, 800},  {1, 1600}, {3, 3000}, {4, 4000},
                                             {5, 4000}, {9, 4000}, {-3, 800}};
    for (const auto& [level, shown] : cases) {
        EXPECT_EQ(DpiDisplayValue(level), shown) << level;
    }
}

} // namespace
} // namespace bexlan
