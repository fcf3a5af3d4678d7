#include "look/skin_surfaces.h"

#include "core/settings_record.h"
#include "dispatch/window_regions.h"

#include <array>
#include <optional>

namespace bexlan {

namespace {

// Heights of the title bars in window pixels; SurfaceAt paints the title gradient at any y below
// them.
constexpr int kMainTitleBar = 70;
constexpr int kMacroTitleBar = 68;
constexpr int kKeyTitleBar = 56;

constexpr Rect card(int x, int y, int width, int height)
{
    // Converts a width and height into the right and bottom edges Rect stores: card(13, 476, 373,
    // 111) is {13, 476, 386, 587}. The second field of each SkinCard below is its header band
    // height.
    return Rect{x, y, x + width, y + height};
}

// Every page has the profile panel; each page adds its own cards.
constexpr std::array<SkinCard, 5> kBasicCards{{
    {card(13, 476, 373, 111), 28},
    {card(13, 124, 404, 346), 0},
    {card(424, 86, 357, 196), 32},
    {card(424, 292, 357, 94), 34},
    {card(424, 394, 357, 84), 36},
}};
constexpr std::array<SkinCard, 3> kAdvancedCards{{
    {card(13, 476, 373, 111), 28},
    {card(13, 142, 340, 328), 0},
    {card(400, 142, 380, 336), 44},
}};
constexpr std::array<SkinCard, 2> kColorCards{{
    {card(13, 476, 373, 111), 28},
    {card(13, 124, 768, 346), 0},
}};
constexpr std::array<SkinCard, 2> kEditorCards{{
    {card(8, 100, 238, 246), 22},
    {card(248, 100, 400, 272), 0},
}};
constexpr std::array<SkinCard, 2> kChooserCards{{
    {card(8, 86, 199, 286), 24},
    {card(248, 86, 400, 286), 24},
}};
constexpr std::array<SkinCard, 1> kKeyCards{{
    {card(14, 70, 432, 94), 0},
}};

// The element of a region that shows a setting, as the settings table says; nullopt for the
// other regions.
std::optional<SkinWidget> settingWidget(int r)
{
    switch (SettingControlOf(r)) {
    case SettingControl::None:
        break;
    case SettingControl::Slot:
        return SkinWidget::Slot;
    case SettingControl::Option:
    // A centred option draws the same radio mark as a plain one.
    case SettingControl::CentredOption:
        return SkinWidget::OptionMark;
    case SettingControl::Check:
        return SkinWidget::CheckMark;
    case SettingControl::Pill:
        return SkinWidget::Pill;
    case SettingControl::Chip:
        return SkinWidget::Chip;
    case SettingControl::Number:
        return SkinWidget::NumberBox;
    case SettingControl::Tab:
        return SkinWidget::Tab;
    case SettingControl::Swatch:
        return SkinWidget::Swatch;
    }
    // Reached for SettingControl::None, so MainRegionWidget goes on to its other tests for that
    // region.
    return std::nullopt;
}

bool isPushButton(int r)
{
    // The ranges compare region numbers, so every region whose number lies between the named ends
    // of a range counts as a push button.
    return r == MacroNameButton || (r >= OpenMacroButton && r <= EditMacroButton) ||
           r == ColorButton1 || r == ColorButton2 || r == ColorButton3 ||
           (r >= LoadProfileButton && r <= FactoryButton) ||
           (r >= ApplyButton && r <= CancelButton);
}

SkinWindow windowOf(Page page)
{
    switch (page) {
    case Page::Advanced:
        return SkinWindow::MainAdvanced;
    case Page::Color:
        return SkinWindow::MainColor;
    // Any page other than Advanced and Color is drawn on the basic window.
    default:
        return SkinWindow::MainBasic;
    }
}

// The fill of an element that carries its text inside it; the surface for the others.
Fill widgetFill(SkinWidget widget, SkinLook look, SkinWindow window, const Rect& rect)
{
    switch (widget) {
    case SkinWidget::Slot:
        return SlotFill(look);
    case SkinWidget::Pill:
    case SkinWidget::Chip:
        return PillFill(look);
    case SkinWidget::NumberBox:
        return NumberBoxFill();
    case SkinWidget::PushButton:
        return ButtonFill(look, ButtonStyle::Plain);
    case SkinWidget::PrimaryButton:
        return ButtonFill(look, ButtonStyle::Primary);
    case SkinWidget::Inset:
    case SkinWidget::List:
    case SkinWidget::Field:
        return ListFill();
    case SkinWidget::Tab:
        return TabFill(look);
    default:
        break;
    }
    // Elements with no fill of their own (captions, marks, tracks and the rest) take the surface
    // at the rectangle's centre. For example, {13, 476, 386, 587} is sampled at (199, 531).
    return SurfaceAt(window, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace

SkinWidget MainRegionWidget(int r)
{
    // The settings table is consulted first, so a region it lists is never classed as a track or
    // button by the tests below.
    if (const std::optional<SkinWidget> widget = settingWidget(r)) {
        return *widget;
    }
    if (FindStepperArrow(r)) {
        return SkinWidget::SpinArrow;
    }
    if (r == DpiSlider || (r >= XSpeedSlider && r <= XDblClkSlider)) {
        return SkinWidget::Track;
    }
    // OkButton is tested before isPushButton, so it gets the primary style even if it lies in one
    // of that function's ranges.
    if (r == OkButton) {
        return SkinWidget::PrimaryButton;
    }
    if (isPushButton(r)) {
        return SkinWidget::PushButton;
    }
    switch (r) {
    case MacroStatus:
        return SkinWidget::Inset;
    case MacroList:
        return SkinWidget::List;
    case NameEditPlace:
        return SkinWidget::Field;
    case QuickSetupCaption:
        return SkinWidget::Underline;
    case MinimiseBox:
    case CloseBox:
        return SkinWidget::WindowBox;
    case ColorRing:
        return SkinWidget::Ring;
    default:
        break;
    }
    // Any region not matched above is a plain caption.
    return SkinWidget::Caption;
}

std::span<const SkinCard> CardsOf(SkinWindow window)
{
    switch (window) {
    case SkinWindow::MainBasic:
        return kBasicCards;
    case SkinWindow::MainAdvanced:
        return kAdvancedCards;
    case SkinWindow::MainColor:
        return kColorCards;
    case SkinWindow::MacroEditor:
        return kEditorCards;
    case SkinWindow::MacroChooser:
        return kChooserCards;
    case SkinWindow::KeyWindow:
        return kKeyCards;
    }
    // For a value outside the listed windows the span is empty, and SurfaceAt then sees only the
    // background and title bar.
    return {};
}

int TitleBarHeight(SkinWindow window)
{
    switch (window) {
    case SkinWindow::MacroEditor:
    case SkinWindow::MacroChooser:
        return kMacroTitleBar;
    case SkinWindow::KeyWindow:
        return kKeyTitleBar;
    default:
        return kMainTitleBar;
    }
}

Fill SurfaceAt(SkinWindow window, int x, int y)
{
    // The body gradient is the starting point; the title bar and then each containing card
    // overwrite it.
    Fill surface{skin::kWindowTop, skin::kWindowBottom};
    if (y < TitleBarHeight(window)) {
        surface = {skin::kTitleTop, skin::kTitleBottom};
    }
    // Later cards lie over earlier ones.
    for (const SkinCard& panel : CardsOf(window)) {
        if (!RegionContains(panel.rect, x, y)) {
            continue;
        }
        // The header band runs from the card's top edge down to top + headerHeight. On the basic
        // window, (199, 531) in the profile card lies below 476 + 28 = 504, so it gets the flat
        // card body.
        surface = y <= panel.rect.top + panel.headerHeight
                      ? Fill{skin::kCardHeaderTop, skin::kCardHeader}
                      : Flat(skin::kCard);
    }
    return surface;
}

Fill MainTextBackground(Page page, int region, SkinLook look)
{
    const SkinWindow window = windowOf(page);
    // The rectangle is looked up from the region table for the centre sample widgetFill may take.
    const Rect rect = RegionRect(region);
    if (region == QuickSetupCaption && look == SkinLook::On) {
        // The set look only underlines the caption.
        look = SkinLook::Normal;
    }
    return widgetFill(MainRegionWidget(region), look, window, rect);
}

Fill EditorTextBackground(EditorRegion region, SkinLook look)
{
    const Rect rect = EditorRegionRect(region);
    switch (region) {
    case EditorRegion::EventList:
        return ListFill();
    case EditorRegion::DelayField:
        return NumberBoxFill();
    case EditorRegion::DelayAfterPressCheck:
    case EditorRegion::DelayAfterReleaseCheck:
        return CheckRowFill(look);
    case EditorRegion::Ok:
    case EditorRegion::Cancel:
        return ButtonFill(look, ButtonStyle::Plain);
    default:
        break;
    }
    // Relies on the enumerators' declared order: every editor region from InsertDelayButton to
    // WheelDown is a plain button.
    if (region >= EditorRegion::InsertDelayButton && region <= EditorRegion::WheelDown) {
        return ButtonFill(look, ButtonStyle::Plain);
    }
    // Any other editor region is a caption on the editor's surface.
    return widgetFill(SkinWidget::Caption, look, SkinWindow::MacroEditor, rect);
}

Fill ChooserTextBackground(ChooserRegion region, SkinLook look)
{
    switch (region) {
    case ChooserRegion::MacroList:
    case ChooserRegion::EventPreview:
        return ListFill();
    case ChooserRegion::Ok:
    case ChooserRegion::Cancel:
        return ButtonFill(look, ButtonStyle::Plain);
    default:
        break;
    }
    // Chooser regions that are neither lists nor buttons are captions on the chooser's surface.
    return widgetFill(SkinWidget::Caption, look, SkinWindow::MacroChooser,
                      ChooserRegionRect(region));
}

Fill KeyWindowTextBackground(KeyWindowRegion region, SkinLook look)
{
    // In the key window only the combination field is a list; every other region gets the plain
    // button fill.
    if (region == KeyWindowRegion::Combination) {
        return ListFill();
    }
    return ButtonFill(look, ButtonStyle::Plain);
}

Fill EditorCounterBackground()
{
    return ListFill();
}

} // namespace bexlan
