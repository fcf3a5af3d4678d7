#pragma once

#include <cstdint>

namespace bexlan {

// The colours of the skins and of the texts drawn on them, in one table: tools/skingen paints
// the skin images with them, the windows draw their texts with them, and a test holds every
// text colour to a readable contrast against what lies under it.

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// What lies under a text: a vertical gradient from `top` to `bottom`; one colour when equal.
struct Fill {
    Rgb top;
    Rgb bottom;
};
constexpr Fill Flat(Rgb colour)
{
    return {colour, colour};
}

// The sRGB relative luminance (0 black .. 1 white) and the contrast ratio of two colours
// (1 .. 21), as the web's accessibility guidelines define them.
double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb a, Rgb b);
// The ratio normal text needs to be read comfortably.
inline constexpr double kReadableContrast = 4.5;

// The looks of a skin element: at rest, set (its value is on), under the pointer.
enum class SkinLook { Normal, On, Hot };

enum class ButtonStyle { Plain, Primary };

namespace skin {

// Mask colours: outside is the window's colour key and must never appear inside a skin.
inline constexpr Rgb kMaskOutside{255, 0, 255};
inline constexpr Rgb kMaskInside{255, 255, 255};

inline constexpr Rgb kWindow{12, 14, 19};
inline constexpr Rgb kWindowTop{12, 15, 20}; // the body's gradient
inline constexpr Rgb kWindowBottom{11, 13, 17};
inline constexpr Rgb kTitleTop{26, 33, 47};
inline constexpr Rgb kTitleBottom{13, 16, 22};
inline constexpr Rgb kOutline{44, 58, 82};
inline constexpr Rgb kOutlineInner{24, 30, 40};

inline constexpr Rgb kCard{19, 23, 30};
inline constexpr Rgb kCardBorder{36, 44, 57};
inline constexpr Rgb kCardHeader{23, 28, 37};
inline constexpr Rgb kCardHeaderTop{26, 31, 41};
inline constexpr Rgb kDivider{31, 38, 50};

inline constexpr Rgb kControl{26, 31, 40};
inline constexpr Rgb kControlRaised{31, 37, 47};
inline constexpr Rgb kControlLow{18, 21, 28};
inline constexpr Rgb kControlBorder{54, 63, 80};
inline constexpr Rgb kField{6, 8, 11};
inline constexpr Rgb kFieldLow{12, 16, 24};
inline constexpr Rgb kFieldBorder{44, 52, 66};
inline constexpr Rgb kZebra{11, 13, 18};

inline constexpr Rgb kMark{112, 121, 136};
inline constexpr Rgb kGlyph{150, 158, 172};
inline constexpr Rgb kTick{66, 76, 92};

inline constexpr Rgb kAccent{0, 120, 250};     // borders and glows of lit elements
inline constexpr Rgb kAccentDeep{7, 111, 184}; // menu frame
inline constexpr Rgb kAccentBright{92, 166, 255};
inline constexpr Rgb kHotFill{20, 35, 58};
inline constexpr Rgb kClose{206, 45, 56};
inline constexpr Rgb kWhite{255, 255, 255};

// Fills of lit elements, dark enough for white text.
inline constexpr Rgb kAccentFillTop{14, 106, 216};
inline constexpr Rgb kAccentFillBottom{6, 80, 170};
inline constexpr Rgb kButtonHotTop{20, 110, 220};
inline constexpr Rgb kPrimaryHotTop{26, 114, 224};
inline constexpr Rgb kButtonHotBottom{8, 92, 192};
inline constexpr Rgb kButtonOnTop{5, 70, 150};
inline constexpr Rgb kButtonOnBottom{8, 98, 204};
inline constexpr Rgb kPrimaryTop{12, 104, 214};
inline constexpr Rgb kPrimaryBottom{7, 84, 172};

inline constexpr Rgb kTabOnTop{16, 52, 100};
inline constexpr Rgb kTabOnBottom{16, 26, 40};
inline constexpr Rgb kTabHotTop{24, 34, 50};
inline constexpr Rgb kTabHotBottom{18, 22, 30};
inline constexpr Rgb kTabTop{22, 26, 34};
inline constexpr Rgb kTabBottom{15, 18, 24};

inline constexpr Rgb kSlotHotTop{22, 44, 76};
inline constexpr Rgb kSlotHotBottom{14, 26, 44};
inline constexpr Rgb kSlotTop{20, 24, 31};
inline constexpr Rgb kSlotBottom{13, 16, 21};

// Texts. Grey is for what is at rest, white for what is set or under the pointer, blue for
// the labels of the macro windows' buttons at rest.
inline constexpr Rgb kTextWhite{255, 255, 255};
inline constexpr Rgb kTextGrey{180, 180, 180};
inline constexpr Rgb kTextBlue{92, 166, 255};
// A macro too long for a button: its records counter.
inline constexpr Rgb kTextWarning{250, 120, 0};

// The language box in the title bar.
inline constexpr Rgb kLanguageBox{40, 100, 200};

// Popup menus: a frame around a black field, a deep blue field under the selected item.
inline constexpr Rgb kMenuFrame = kAccentDeep;
inline constexpr Rgb kMenuField{0, 0, 0};
inline constexpr Rgb kMenuText{255, 255, 255};
inline constexpr Rgb kMenuSelectedField{4, 84, 170};
inline constexpr Rgb kMenuSelectedText{255, 255, 255};

// Message boxes follow the skin: light text on the cards' dark colour.
inline constexpr Rgb kMessageBackground = kCard;
inline constexpr Rgb kMessageText{230, 233, 238};
inline constexpr Rgb kMessageButton = kControlRaised;
inline constexpr Rgb kMessageButtonText = kTextWhite;
inline constexpr Rgb kMessageHighlight = kMenuSelectedField;

} // namespace skin

// The fills skingen paints under the texts of its elements, by look.
Fill ButtonFill(SkinLook look, ButtonStyle style);
Fill PillFill(SkinLook look); // pills and chips
Fill TabFill(SkinLook look);
Fill SlotFill(SkinLook look);
Fill NumberBoxFill();
Fill ListFill(); // insets and lists: the field and its shaded rows
Fill CheckRowFill(SkinLook look);

} // namespace bexlan
