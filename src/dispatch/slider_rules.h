#pragma once

#include "core/regions.h"

#include <array>
#include <cstdint>
#include <optional>

namespace bexlan {

// A slider of the main window: a track region and the value region it sets, four numbers
// further on. A release on the track sets the value from the pointer's x; the thumb is drawn
// at the value. Both rules live here so the pixel that sets a value and the place its thumb
// stands at cannot drift apart.
struct Slider {
    Region track;
    Region value;
    int32_t pixelsPerValue; // a release sets (x - track left) / pixelsPerValue
    int32_t thumbOffset;    // the thumb of value v stands at track left + thumbOffset
    int32_t thumbSpacing;   //   + thumbSpacing * v
    int32_t lastThumbStep;  // a release sets 0..lastThumbStep; other values (from a profile
                            // or the mouse) stand at the nearest end
};

// The thumb picture is drawn at this size.
inline constexpr int kSliderThumbWidth = 8;
inline constexpr int kSliderThumbHeight = 16;

// The slider whose track `region` is: DpiSlider, the three pointer sliders, and the three
// spare ones without a place on screen; nullopt for every other region.
std::optional<Slider> SliderOfTrack(int region);

// The value a release at client x sets: whole steps of pixelsPerValue from the track's left
// edge, truncated toward zero and kept within the range of the slider's arrows: 0-5 for DPI
// (over its track and the scale above it), 0-9 for the pointer sliders.
int32_t SliderValueAt(const Slider& slider, int x);

// The step the thumb of `value` stands at: the value, kept within 0..lastThumbStep so a value
// from a profile or the mouse never places the thumb off its track.
int32_t SliderThumbStep(const Slider& slider, int32_t value);

// The thumb's left edge in client coordinates; its top is the track's top.
int32_t SliderThumbLeft(const Slider& slider, int32_t value);

// The DPI shown for XDpi 0-5; the last two levels both show 4000.
inline constexpr std::array<int, 6> DpiDisplayTable{800, 1600, 2400, 3000, 4000, 4000};

// The number shown for a DPI level; a level outside 0-5 (from a profile or the mouse) shows
// the nearest one.
int DpiDisplayValue(int32_t level);

} // namespace bexlan
