#pragma once

namespace bexlan {

// Every region of the main window by its number, the system's central index: the number
// selects the region's rectangle in RegionTable, its label, its entry of RegionValues (the
// regions that carry a setting are named after it, and the label is the setting's key in a
// profile file), how it is drawn and what a click on it does. Regions without a place on
// screen keep a name for what they would be.
enum Region : int {
    // Basic page: the slots of mouse buttons 1-10; button 1 only shows its function.
    Button1 = 0,
    Button2 = 1,
    Button3 = 2,
    Button4 = 3,
    Button5 = 4,
    Button6 = 5,
    Button7 = 6,
    Button8 = 7,
    Button9 = 8,
    Button10 = 9,
    LightingCaption = 10,
    ReportRateCaption = 11,
    DpiCaption = 12,
    DpiScale = 13, // the DPI numbers above the slider; a hit here counts as DpiSlider
    SingleColor = 14,
    Colorful = 15,
    Breathing = 16,
    HShineUp = 17,
    HShineDown = 18,
    SpareToggle = 19, // no place on screen
    Rate125Hz = 20,
    Rate250Hz = 21,
    Rate500Hz = 22,
    Rate1000Hz = 23,
    LightOff1 = 24,
    AlwaysOn1 = 25,
    RLEDUp = 26,
    RLEDDown = 27,
    LightOff2 = 28,
    AlwaysOn2 = 29,
    YLEDUp = 30,
    YLEDDown = 31,
    LightOff3 = 32,
    AlwaysOn3 = 33,
    GLEDUp = 34,
    GLEDDown = 35,
    // The lighting levels and their numbers.
    HShine = 36,
    RLED = 37,
    YLED = 38,
    GLED = 39,
    // Arrows and sliders of three levels without a place on screen; never saved or sent.
    SpareLevel1Up = 40,
    SpareLevel1Down = 41,
    SpareLevel2Up = 42,
    SpareLevel2Down = 43,
    SpareLevel3Up = 44,
    SpareLevel3Down = 45,
    XDpiUp = 46,
    XDpiDown = 47,
    SpareSlider1 = 48,
    SpareSlider2 = 49,
    SpareSlider3 = 50,
    DpiSlider = 51,
    SpareLevel1 = 52,
    SpareLevel2 = 53,
    SpareLevel3 = 54,
    XDpi = 55, // the DPI level and its number
    // Advanced page.
    AdvancedPageSpare = 56,
    SpeedCaption = 57,
    ScrollCaption = 58,
    DoubleClickCaption = 59,
    MacroPanelCaption = 60,
    MacroNameButton = 61, // renames the selected macro
    MacroMessageCaption = 62,
    MacroListCaption = 63, // with the macro count
    OpenMacroButton = 64,
    SaveMacroButton = 65,
    SaveMacroAsButton = 66,
    DeleteMacroButton = 67,
    EditMacroButton = 68,
    EnhancedPrecision = 69,
    WheelLines = 70,
    WheelScreen = 71,
    XSpeedUp = 72,
    XSpeedDown = 73,
    XScrollUp = 74,
    XScrollDown = 75,
    XDblClkUp = 76,
    XDblClkDown = 77,
    XSpeedSlider = 78,
    XScrollSlider = 79,
    XDblClkSlider = 80,
    NameEditPlace = 81, // where the macro name entry lies; draws nothing
    // The pointer levels and their numbers.
    XSpeed = 82,
    XScroll = 83,
    XDblClk = 84,
    MacroStatus = 85, // index, event count and file of the selected macro
    MacroList = 86,
    // Colour page, never shown.
    ColorPageSpare = 87,
    BrightHigh = 88,
    BrightMiddle = 89,
    BrightLow = 90,
    BrightOff = 91,
    BreathQuick = 92,
    BreathMiddle = 93,
    BreathSlow = 94,
    BreathOff = 95,
    ColorButton1 = 96, // unlabelled
    BrightnessCaption = 97,
    BreathingSpeedCaption = 98,
    CustomColorCaption = 99,
    SteadyColorCaption = 100,
    ColorButton2 = 101, // unlabelled
    ColorButton3 = 102, // unlabelled
    ColorRing = 103,
    C0 = 104, // the current colour
    C1 = 105, // swatches C1-C8
    C2 = 106,
    C3 = 107,
    C4 = 108,
    C5 = 109,
    C6 = 110,
    C7 = 111,
    C8 = 112,
    // Every page.
    EveryPageSpare = 113,
    QuickSetupCaption = 114, // lit once a profile was saved to a file of the user's choice
    Settings1 = 115,
    Settings2 = 116,
    Settings3 = 117,
    Settings4 = 118,
    Settings5 = 119,
    LoadProfileButton = 120,
    SaveProfileButton = 121, // opens the profile save menu
    FactoryButton = 122,
    MinimiseBox = 123,
    CloseBox = 124,
    BasicPage = 125,
    AdvancedPage = 126,
    ColorPage = 127, // no place on screen: the colour page is never selected
    OkButton = 128,
    ApplyButton = 129,
    CancelButton = 130,
};

inline constexpr int kRegionCount = 131;
// The answer of a hit test outside every region.
inline constexpr int kNoRegion = kRegionCount;
static_assert(CancelButton + 1 == kRegionCount, "regions 0-130 are named in order");

// The region that shows the function of button `buttonIndex` (0..9, button 1..10).
constexpr Region ButtonRegion(int buttonIndex)
{
    return static_cast<Region>(Button1 + buttonIndex);
}

// The regions of the macro editor, by their place in EditorRegionTable.
enum class EditorRegion : int {
    EventList = 0, // 20 rows of events, then one of the keys held down
    DelayField = 1,
    DelayAfterPressCheck = 2,
    DelayAfterReleaseCheck = 3,
    InsertDelayButton = 4,
    DeleteButton = 5,
    ClearButton = 6,
    LeftButton = 7,
    RightButton = 8,
    MiddleButton = 9,
    ButtonFive = 10,
    ButtonFour = 11,
    WheelUp = 12,
    WheelDown = 13,
    DelayUpArrow = 14,
    DelayDownArrow = 15,
    MinimiseBox = 16,
    CloseBox = 17,
    Ok = 18,
    Cancel = 19,
    None = 20,
};
inline constexpr int kEditorRegionCount = static_cast<int>(EditorRegion::None);

// The regions of the macro chooser, by their place in ChooserRegionTable.
enum class ChooserRegion : int {
    ListHeader = 0,    // "Macros List" with the chosen macro and the count
    PreviewHeader = 1, // "Macros Settings" with the chosen macro's event count
    MacroList = 2,
    EventPreview = 3,
    MinimiseBox = 4, // no action
    CloseBox = 5,
    Ok = 6,
    Cancel = 7,
    None = 8,
};
inline constexpr int kChooserRegionCount = static_cast<int>(ChooserRegion::None);

// The rectangles of the key-combination window, by their place in KeyWindowRects. Only Ok
// and Cancel are buttons; None also stands for "no button".
enum class KeyWindowRegion : int {
    Combination = 0,
    Ok = 1,
    Cancel = 2,
    None = 3,
};
inline constexpr int kKeyWindowRectCount = static_cast<int>(KeyWindowRegion::None);

// A region's place in its window's table.
constexpr int RegionIndex(EditorRegion region)
{
    return static_cast<int>(region);
}
constexpr int RegionIndex(ChooserRegion region)
{
    return static_cast<int>(region);
}
constexpr int RegionIndex(KeyWindowRegion region)
{
    return static_cast<int>(region);
}

} // namespace bexlan
