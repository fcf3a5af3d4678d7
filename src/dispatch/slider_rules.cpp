#include "dispatch/slider_rules.h"

#include "dispatch/region_table.h"

#include <algorithm>

namespace bexlan {

namespace {

constexpr int32_t kLastDpiStep = static_cast<int32_t>(DpiDisplayTable.size()) - 1;
// The pointer steps 0-9, as far as their arrows go.
constexpr int32_t kLastPointerStep = 9;

constexpr Slider pointerSlider(Region track, Region value)
{
    return {track, value, 23, 4, 23, kLastPointerStep};
}

constexpr std::array<Slider, 7> kSliders{{
    pointerSlider(SpareSlider1, SpareLevel1),
    pointerSlider(SpareSlider2, SpareLevel2),
    pointerSlider(SpareSlider3, SpareLevel3),
    {DpiSlider, XDpi, 45, 30, 40, kLastDpiStep},
    pointerSlider(XSpeedSlider, XSpeed),
    pointerSlider(XScrollSlider, XScroll),
    pointerSlider(XDblClkSlider, XDblClk),
}};

static_assert(std::all_of(kSliders.begin(), kSliders.end(),
                          [](const Slider& s) { return s.value == s.track + 4; }),
              "a slider's value lives four regions after its track");

} // namespace

std::optional<Slider> SliderOfTrack(int region)
{
    for (const Slider& slider : kSliders) {
        if (slider.track == region) {
            return slider;
        }
    }
    return std::nullopt;
}

int32_t SliderValueAt(const Slider& slider, int x)
{
    // The last pixels of a pointer track, where a drag to its end is let go, would give 10:
    // one step past the arrows, a thumb off the track and a 100 ms double-click time.
    return std::clamp((x - RegionRect(slider.track).left) / slider.pixelsPerValue, 0,
                      slider.lastThumbStep);
}

int32_t SliderThumbStep(const Slider& slider, int32_t value)
{
    return std::clamp(value, 0, slider.lastThumbStep);
}

int32_t SliderThumbLeft(const Slider& slider, int32_t value)
{
    return RegionRect(slider.track).left + slider.thumbOffset +
           slider.thumbSpacing * SliderThumbStep(slider, value);
}

int DpiDisplayValue(int32_t level)
{
    return DpiDisplayTable[static_cast<size_t>(std::clamp(level, 0, kLastDpiStep))];
}

} // namespace bexlan
