/*
 * Keeps the main window's rectangles in RegionTable, indexed by region number, and answers the
 * window's questions about them. InRegionOrder stops the build if any row's region differs from
 * its position. RegionPage splits region numbers into four consecutive blocks, and RegionOnPage
 * filters by the page shown. RegionRect turns x, y, width, height into half-open edges. RegionAt
 * scans in number order for the first region of the page under a point, and HitTest redirects the
 * DPI scale to the DPI slider.
 */
#include "dispatch/region_table.h"

#include "core/settings_record.h"

namespace bexlan {

// x, y, width, height in client coordinates of the main window. Regions without a place on
// screen (the colour page's tab, steppers without arrows, spares) are all zero.
const std::array<StoredRect, kRegionCount> RegionTable = InRegionOrder<Region, StoredRect>({
    // Basic page: the ten button slots.
    {Button1, {284, 157, 100, 24}},
    {Button2, {284, 185, 124, 24}},
    {Button3, {284, 214, 124, 24}},
    {Button4, {284, 242, 124, 24}},
    {Button5, {284, 271, 124, 24}},
    {Button6, {284, 300, 124, 24}},
    {Button7, {284, 329, 124, 24}},
    {Button8, {284, 357, 124, 24}},
    {Button9, {284, 386, 124, 24}},
    {Button10, {284, 414, 124, 24}},
    // Panel captions and the DPI scale.
    {LightingCaption, {443, 92, 108, 20}},
    {ReportRateCaption, {443, 299, 108, 20}},
    {DpiCaption, {443, 402, 108, 20}},
    {DpiScale, {454, 442, 237, 12}},
    // Lighting.
    {SingleColor, {451, 144, 78, 18}},
    {Colorful, {530, 144, 78, 18}},
    {Breathing, {609, 144, 78, 18}},
    {HShineUp, {735, 142, 20, 10}},
    {HShineDown, {735, 152, 20, 10}},
    {SpareToggle, {0, 0, 0, 0}},
    // Report rate.
    {Rate125Hz, {480, 350, 60, 18}},
    {Rate250Hz, {542, 350, 60, 18}},
    {Rate500Hz, {605, 350, 60, 18}},
    {Rate1000Hz, {674, 350, 60, 18}},
    // The three lights: off, on, up, down.
    {LightOff1, {530, 179, 78, 18}},
    {AlwaysOn1, {609, 179, 78, 18}},
    {RLEDUp, {735, 177, 20, 10}},
    {RLEDDown, {735, 187, 20, 10}},
    {LightOff2, {530, 214, 78, 18}},
    {AlwaysOn2, {609, 214, 78, 18}},
    {YLEDUp, {735, 214, 20, 10}},
    {YLEDDown, {735, 224, 20, 10}},
    {LightOff3, {530, 249, 78, 18}},
    {AlwaysOn3, {609, 249, 78, 18}},
    {GLEDUp, {735, 249, 20, 10}},
    {GLEDDown, {735, 259, 20, 10}},
    // Lighting numbers.
    {HShine, {700, 144, 35, 16}},
    {RLED, {700, 179, 35, 16}},
    {YLED, {700, 214, 35, 16}},
    {GLED, {700, 250, 35, 16}},
    {SpareLevel1Up, {0, 0, 0, 0}},
    {SpareLevel1Down, {0, 0, 0, 0}},
    {SpareLevel2Up, {0, 0, 0, 0}},
    {SpareLevel2Down, {0, 0, 0, 0}},
    {SpareLevel3Up, {0, 0, 0, 0}},
    {SpareLevel3Down, {0, 0, 0, 0}},
    // DPI.
    {XDpiUp, {743, 446, 20, 10}},
    {XDpiDown, {743, 456, 20, 10}},
    {SpareSlider1, {0, 0, 0, 0}},
    {SpareSlider2, {0, 0, 0, 0}},
    {SpareSlider3, {0, 0, 0, 0}},
    {DpiSlider, {432, 454, 237, 16}},
    {SpareLevel1, {0, 0, 0, 0}},
    {SpareLevel2, {0, 0, 0, 0}},
    {SpareLevel3, {0, 0, 0, 0}},
    {XDpi, {708, 447, 35, 16}},
    // Advanced page.
    {AdvancedPageSpare, {0, 0, 0, 0}},
    {SpeedCaption, {29, 151, 95, 21}},
    {ScrollCaption, {29, 259, 95, 21}},
    {DoubleClickCaption, {29, 366, 95, 21}},
    {MacroPanelCaption, {546, 153, 83, 21}},
    {MacroNameButton, {411, 235, 48, 20}},
    {MacroMessageCaption, {480, 262, 74, 20}},
    {MacroListCaption, {646, 208, 100, 20}},
    {OpenMacroButton, {586, 262, 50, 22}},
    {SaveMacroButton, {586, 304, 50, 22}},
    {SaveMacroAsButton, {581, 346, 59, 22}},
    {DeleteMacroButton, {583, 388, 55, 22}},
    {EditMacroButton, {470, 415, 84, 23}},
    {EnhancedPrecision, {37, 216, 130, 18}},
    {WheelLines, {33, 302, 16, 16}},
    {WheelScreen, {33, 323, 140, 16}},
    {XSpeedUp, {318, 191, 20, 10}},
    {XSpeedDown, {318, 201, 20, 10}},
    {XScrollUp, {318, 297, 20, 10}},
    {XScrollDown, {318, 307, 20, 10}},
    {XDblClkUp, {318, 408, 20, 10}},
    {XDblClkDown, {318, 418, 20, 10}},
    {XSpeedSlider, {45, 198, 237, 16}},
    {XScrollSlider, {45, 306, 237, 16}},
    {XDblClkSlider, {45, 416, 237, 16}},
    {NameEditPlace, {470, 236, 100, 18}},
    {XSpeed, {292, 193, 26, 16}},
    {XScroll, {292, 299, 26, 16}},
    {XDblClk, {292, 409, 26, 16}},
    {MacroStatus, {461, 295, 112, 110}},
    {MacroList, {649, 230, 115, 240}},
    // Colour page, never shown.
    {ColorPageSpare, {0, 0, 0, 0}},
    {BrightHigh, {502, 188, 50, 18}},
    {BrightMiddle, {568, 188, 50, 18}},
    {BrightLow, {628, 188, 50, 18}},
    {BrightOff, {687, 188, 50, 18}},
    {BreathQuick, {502, 290, 50, 18}},
    {BreathMiddle, {568, 290, 50, 18}},
    {BreathSlow, {628, 290, 50, 18}},
    {BreathOff, {687, 290, 50, 18}},
    {ColorButton1, {281, 172, 85, 22}},
    {BrightnessCaption, {486, 138, 85, 22}},
    {BreathingSpeedCaption, {486, 240, 85, 22}},
    {CustomColorCaption, {486, 339, 85, 22}},
    {SteadyColorCaption, {289, 429, 83, 20}},
    {ColorButton2, {363, 393, 84, 22}},
    {ColorButton3, {486, 437, 85, 22}},
    {ColorRing, {250, 227, 150, 150}},
    {C0, {304, 393, 49, 22}},
    {C1, {492, 384, 30, 30}},
    {C2, {522, 384, 30, 30}},
    {C3, {552, 384, 30, 30}},
    {C4, {582, 384, 30, 30}},
    {C5, {612, 384, 30, 30}},
    {C6, {642, 384, 30, 30}},
    {C7, {672, 384, 30, 30}},
    {C8, {702, 384, 30, 30}},
    // Every page.
    {EveryPageSpare, {0, 0, 0, 0}},
    {QuickSetupCaption, {22, 480, 80, 22}},
    {Settings1, {21, 510, 50, 22}},
    {Settings2, {92, 510, 50, 22}},
    {Settings3, {164, 510, 50, 22}},
    {Settings4, {235, 510, 50, 22}},
    {Settings5, {307, 510, 50, 22}},
    {LoadProfileButton, {21, 552, 105, 23}},
    {SaveProfileButton, {146, 552, 105, 23}},
    {FactoryButton, {272, 552, 105, 23}},
    {MinimiseBox, {709, 16, 34, 22}},
    {CloseBox, {749, 16, 34, 22}},
    {BasicPage, {13, 80, 165, 36}},
    {AdvancedPage, {182, 80, 165, 36}},
    {ColorPage, {0, 0, 0, 0}},
    {OkButton, {527, 543, 80, 30}},
    {ApplyButton, {614, 543, 80, 30}},
    {CancelButton, {701, 543, 80, 30}},
});

namespace {

// Every lookup into RegionTable passes this check first, so a negative number or one from
// kRegionCount up never indexes the array.
bool isRegion(int region)
{
    return region >= 0 && region < kRegionCount;
}

} // namespace

Page RegionPage(int region)
{
    // Out-of-range numbers are answered as None before the range tests, which assume a valid
    // region.
    if (!isRegion(region)) {
        return Page::None;
    }
    // Each test relies on the earlier ones failing, because the pages hold consecutive blocks: 0
    // to XDpi (55) basic, then up to MacroList (86) advanced, then up to C8 colour, and the rest
    // every page. Region 56, AdvancedPageSpare, fails this test and passes the next.
    if (region <= XDpi) {
        return Page::Basic;
    }
    if (region <= MacroList) {
        return Page::Advanced;
    }
    if (region <= C8) {
        return Page::Color;
    }
    // Everything after C8, through CancelButton, is shown on every page.
    return Page::All;
}

bool RegionOnPage(int region, Page page)
{
    const Page own = RegionPage(region);
    // None on either side matches nothing, so RegionAt with Page::None always gives kNoRegion.
    if (own == Page::None || page == Page::None) {
        return false;
    }
    // Passing Page::All as the shown page matches only the every-page regions.
    return own == Page::All || own == page;
}

bool RegionContains(const Rect& rect, int x, int y)
{
    // Half-open on both axes: a point on the right or bottom edge lies outside, so rectangles
    // sharing an edge never both claim it. An all-zero spare row contains no point.
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

bool RegionContains(int region, int x, int y)
{
    return isRegion(region) && RegionContains(RegionRect(region), x, y);
}

Rect ToRect(const StoredRect& stored)
{
    // Button1's stored {284, 157, 100, 24} becomes left 284, top 157, right 384, bottom 181, so x
    // 383 is inside and x 384 is not.
    return Rect{stored.x, stored.y, stored.x + stored.width, stored.y + stored.height};
}

Rect RegionRect(int region)
{
    if (!isRegion(region)) {
        // An empty rectangle contains no point and isEmpty reports it as empty.
        return Rect{0, 0, 0, 0};
    }
    return ToRect(RegionTable[region]);
}

bool IsOptionCaption(int region)
{
    // The kind comes from SettingControlOf; only Option and Check count as captions beside a mark.
    const SettingControl control = SettingControlOf(region);
    return control == SettingControl::Option || control == SettingControl::Check;
}

int RegionAt(Page page, int x, int y)
{
    // Scanning from 0 lets the lowest-numbered region win where two regions of one page overlap.
    // Regions of other pages are dropped before the point test.
    for (int r = 0; r < kRegionCount; ++r) {
        if (RegionOnPage(r, page) && RegionContains(r, x, y)) {
            return r;
        }
    }
    return kNoRegion;
}

int HitTest(Page page, int x, int y)
{
    const int region = RegionAt(page, x, y);
    // DpiScale spans x 454 to 690 and y 442 to 453, just above the slider, which starts at y 454.
    // A click at (500, 445) finds DpiScale and is reported as DpiSlider.
    return region == DpiScale ? DpiSlider : region;
}

} // namespace bexlan
