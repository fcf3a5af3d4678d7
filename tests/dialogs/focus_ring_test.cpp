// The focus ring stands out against what the skins paint around every control that takes the
// focus, in every window, and against every look of their elements (a lit neighbour may lie
// under it).
#include "dialogs/dialog_controls.h"
#include "dispatch/focus_order.h"
#include "look/focus_ring.h"
#include "look/skin_surfaces.h"

#include <gtest/gtest.h>

#include <vector>

namespace bexlan {
namespace {

// Both ends of a fill, top and bottom, must reach kFocusContrast against the ring colour, so a
// graded fill passes only if each end does.
void expectStandsOut(const Fill& fill, const std::string& where)
{
    EXPECT_GE(ContrastRatio(skin::kFocusRing, fill.top), kFocusContrast) << where;
    EXPECT_GE(ContrastRatio(skin::kFocusRing, fill.bottom), kFocusContrast) << where;
}

// Every fourth pixel along the middle of the ring's band.
void expectRingStandsOut(SkinWindow window, const Rect& control, const std::string& what)
{
    // Sampling half the ring width inside the outer bounds hits the middle of the band on every
    // side. The right and bottom samples subtract one more because the loops treat right and
    // bottom as exclusive.
    const Rect outer = FocusRingBounds(control);
    const int mid = kFocusRingWidth / 2;
    for (int x = outer.left; x < outer.right; x += 4) {
        expectStandsOut(SurfaceAt(window, x, outer.top + mid), what + " top");
        expectStandsOut(SurfaceAt(window, x, outer.bottom - 1 - mid), what + " bottom");
    }
    for (int y = outer.top; y < outer.bottom; y += 4) {
        expectStandsOut(SurfaceAt(window, outer.left + mid, y), what + " left");
        expectStandsOut(SurfaceAt(window, outer.right - 1 - mid, y), what + " right");
    }
}

// Walks the main window's focus stops on both pages, then those of the editor, chooser and key
// window. The ring around each stop's rectangle is checked in the matching skin window.
TEST(FocusRingTest, StandsOutAroundEveryStopOfEveryWindow)
{
    SettingsRecord settings;
    // MainFocusStops takes the settings, so the defaults fix which stops are walked.
    ResetToDefaults(settings);
    for (const auto& [page, window] : {std::pair{Page::Basic, SkinWindow::MainBasic},
                                       {Page::Advanced, SkinWindow::MainAdvanced}}) {
        for (int stop : MainFocusStops(settings, page)) {
            // Stops at or above kRegionCount are skipped, since RegionRect is asked only for
            // indices below it.
            if (stop < kRegionCount) {
                expectRingStandsOut(window, RegionRect(stop), "main " + std::to_string(stop));
            }
        }
    }
    for (int stop : EditorFocusStops()) {
        expectRingStandsOut(SkinWindow::MacroEditor,
                            EditorRegionRect(static_cast<EditorRegion>(stop)),
                            "editor " + std::to_string(stop));
    }
    for (int stop : ChooserFocusStops()) {
        expectRingStandsOut(SkinWindow::MacroChooser,
                            ChooserRegionRect(static_cast<ChooserRegion>(stop)),
                            "chooser " + std::to_string(stop));
    }
    for (int stop : KeyWindowFocusStops()) {
        expectRingStandsOut(SkinWindow::KeyWindow,
                            KeyWindowRect(static_cast<KeyWindowRegion>(stop)),
                            "key window " + std::to_string(stop));
    }
}

// The fill of every element in each of its looks (normal, on and hot) is checked directly, along
// with the flat fills. A lit neighbour under the ring must not hide it either.
TEST(FocusRingTest, StandsOutAgainstEveryLookOfTheSkinsElements)
{
    for (SkinLook look : {SkinLook::Normal, SkinLook::On, SkinLook::Hot}) {
        const std::string name = "look " + std::to_string(static_cast<int>(look));
        expectStandsOut(ButtonFill(look, ButtonStyle::Plain), name + " button");
        expectStandsOut(ButtonFill(look, ButtonStyle::Primary), name + " primary button");
        expectStandsOut(PillFill(look), name + " pill");
        expectStandsOut(TabFill(look), name + " tab");
        expectStandsOut(SlotFill(look), name + " slot");
        expectStandsOut(CheckRowFill(look), name + " check row");
    }
    expectStandsOut(NumberBoxFill(), "number box");
    expectStandsOut(ListFill(), "list");
    expectStandsOut(Flat(skin::kMenuSelectedField), "menu selection");
    expectStandsOut(Flat(skin::kLanguageBox), "language box");
}

} // namespace
} // namespace bexlan
