// What the skins draw under the main window's regions: settings by what the settings table
// says of them, the other regions by their own role.
#include "look/skin_surfaces.h"

#include <gtest/gtest.h>

#include <utility>

namespace bexlan {
namespace {

TEST(SkinSurfaces, EachRegionGetsItsElement)
{
    using W = SkinWidget;
    const std::pair<int, SkinWidget> cases[] = {
        {Button1, W::Slot},
        {Button10, W::Slot},
        {SingleColor, W::OptionMark},
        {AlwaysOn3, W::OptionMark},
        {WheelLines, W::OptionMark},
        {WheelScreen, W::OptionMark},
        {Breathing, W::CheckMark},
        {Rate125Hz, W::Pill},
        {BreathOff, W::Pill},
        {Settings5, W::Pill},
        {EnhancedPrecision, W::Chip},
        {HShine, W::NumberBox},
        {XDpi, W::NumberBox},
        {XDblClk, W::NumberBox},
        {XDpiUp, W::SpinArrow},
        {GLEDDown, W::SpinArrow},
        {DpiSlider, W::Track},
        {XScrollSlider, W::Track},
        {BasicPage, W::Tab},
        {AdvancedPage, W::Tab},
        {C0, W::Swatch},
        {C8, W::Swatch},
        {ColorRing, W::Ring},
        {OkButton, W::PrimaryButton},
        {ApplyButton, W::PushButton},
        {MacroNameButton, W::PushButton},
        {MacroStatus, W::Inset},
        {MacroList, W::List},
        {NameEditPlace, W::Field},
        {QuickSetupCaption, W::Underline},
        {CloseBox, W::WindowBox},
        // Captions, and settings without a place on screen.
        {LightingCaption, W::Caption},
        {SpareLevel1, W::Caption},
        {ColorPage, W::Caption},
        {kNoRegion, W::Caption},
    };
    for (const auto& [region, widget] : cases) {
        EXPECT_EQ(MainRegionWidget(region), widget) << "region " << region;
    }
}

} // namespace
} // namespace bexlan
