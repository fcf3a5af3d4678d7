/*
 * Computes the sRGB relative luminance of a colour and the contrast ratio of two colours, and
 * picks the top and bottom gradient colours that skingen paints under an element's text. Each fill
 * function returns its Hot and On colours from inside the switch. Normal breaks out of the switch
 * to a return after it, so any other value also gets the resting colours.
 */
#include "look/skin_palette.h"

#include <algorithm>
#include <cmath>

namespace bexlan {

namespace {

double linear(uint8_t channel)
{
    const double c = channel / 255.0;
    // The sRGB transfer curve: a straight segment for dark channels, a 2.4 power above it. For
    // example, channel 0 gives 0, and 255 gives (1.055 / 1.055)^2.4 = 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(Rgb colour)
{
    // The weights sum to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Taking max and min makes the argument order irrelevant. White on black gives (1 + 0.05) / (0
    // + 0.05) = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Fill ButtonFill(SkinLook look, ButtonStyle style)
{
    using namespace skin;
    switch (look) {
    case SkinLook::Hot:
        return {style == ButtonStyle::Primary ? kPrimaryHotTop : kButtonHotTop, kButtonHotBottom};
    case SkinLook::On:
        return {kButtonOnTop, kButtonOnBottom};
    case SkinLook::Normal:
        break;
    }
    // Only the resting look tells the two button styles apart by both colours; when hot they
    // differ only at the top.
    return style == ButtonStyle::Primary ? Fill{kPrimaryTop, kPrimaryBottom}
                                         : Fill{kControlRaised, kControlLow};
}

Fill PillFill(SkinLook look)
{
    using namespace skin;
    switch (look) {
    case SkinLook::Hot:
        return Flat(kHotFill);
    case SkinLook::On:
        return {kAccentFillTop, kAccentFillBottom};
    case SkinLook::Normal:
        break;
    }
    return Flat(kControlLow);
}

Fill TabFill(SkinLook look)
{
    using namespace skin;
    switch (look) {
    case SkinLook::Hot:
        return {kTabHotTop, kTabHotBottom};
    case SkinLook::On:
        return {kTabOnTop, kTabOnBottom};
    case SkinLook::Normal:
        break;
    }
    return {kTabTop, kTabBottom};
}

Fill SlotFill(SkinLook look)
{
    using namespace skin;
    // A slot holds a function code, never a setting: it has no set look of its own.
    return look == SkinLook::Hot ? Fill{kSlotHotTop, kSlotHotBottom} : Fill{kSlotTop, kSlotBottom};
}

Fill NumberBoxFill()
{
    return {skin::kField, skin::kFieldLow};
}

Fill ListFill()
{
    return {skin::kZebra, skin::kField};
}

Fill CheckRowFill(SkinLook look)
{
    return look == SkinLook::Hot ? Flat(skin::kHotFill) : Flat(skin::kCard);
}

} // namespace bexlan
