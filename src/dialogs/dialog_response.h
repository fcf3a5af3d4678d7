#pragma once

#include "dispatch/dispatch_rules.h"
#include "look/skin_palette.h"

#include <cstdint>
#include <string>

namespace bexlan {

// What a sub-window does once its model has taken an input.
enum class WindowAction : uint8_t { Stay, Minimise, Accept, Reject };

// The editor's delay arrows repeat on a timer that the window runs.
enum class RepeatTimer : uint8_t { Keep, Start, Stop };

// Whether the whole face is drawn again, besides the listed regions.
enum class RepaintScope : uint8_t { Listed, Whole };

// A sub-window model's answer to one input, for its window to carry out: the regions to draw
// again, by the window's own region numbers, the repeat timer, and then what the window does.
struct DialogResponse {
    RepaintList repaint;
    RepaintScope scope = RepaintScope::Listed;
    RepeatTimer timer = RepeatTimer::Keep;
    WindowAction action = WindowAction::Stay;
};

// A release's answer once its own action is in `response`: the released region is drawn
// again, unless the window ends (accepted or rejected, it goes) or the release hit no region.
DialogResponse DrawReleased(DialogResponse response, int region, int noRegion);

// How a text of a sub-window is lit: grey at rest, white when chosen or under the pointer, or
// in the warning colour.
enum class TextTone : uint8_t { Dim, Lit, Warning };

// One row of a list as a sub-window shows it, `row` counted from the list's top row.
struct ListedRow {
    int row = 0;
    std::string text;
    TextTone tone = TextTone::Dim;

    friend bool operator==(const ListedRow&, const ListedRow&) = default;
};

// How a label sits on its region.
enum class LabelStyle : uint8_t {
    BesideBox,       // right of a check box, in one line
    OnButton,        // centred on a button, in one line
    OnButtonWrapped, // centred on a button, in two lines
    OnPressButton,   // centred in the large font, lit under the pointer
};

// The label of one region: its text, its look (at rest, set, under the pointer) and its place.
struct RegionLabel {
    int region = 0;
    std::string text;
    SkinLook look = SkinLook::Normal;
    LabelStyle style = LabelStyle::OnButton;

    friend bool operator==(const RegionLabel&, const RegionLabel&) = default;
};

} // namespace bexlan
