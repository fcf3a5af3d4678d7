#pragma once

#include "look/skin_palette.h"

#include <QColor>

// The skins' colours as Qt colours. The values live in the program's own table
// (rules/skin_palette.h), so the art and the texts drawn on it at run time are one piece and
// their contrast is checked against the same numbers.
namespace skingen::palette {

inline QColor q(bexlan::Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

namespace skin = bexlan::skin;

inline const QColor kMaskOutside = q(skin::kMaskOutside);
inline const QColor kMaskInside = q(skin::kMaskInside);

inline const QColor kWindow = q(skin::kWindow);
inline const QColor kTitleTop = q(skin::kTitleTop);
inline const QColor kTitleBottom = q(skin::kTitleBottom);
inline const QColor kOutline = q(skin::kOutline);
inline const QColor kOutlineInner = q(skin::kOutlineInner);

inline const QColor kCard = q(skin::kCard);
inline const QColor kCardBorder = q(skin::kCardBorder);
inline const QColor kCardHeader = q(skin::kCardHeader);
inline const QColor kDivider = q(skin::kDivider);

inline const QColor kControl = q(skin::kControl);
inline const QColor kControlLow = q(skin::kControlLow);
inline const QColor kControlBorder = q(skin::kControlBorder);
inline const QColor kField = q(skin::kField);
inline const QColor kFieldBorder = q(skin::kFieldBorder);
inline const QColor kZebra = q(skin::kZebra);

inline const QColor kMark = q(skin::kMark);
inline const QColor kGlyph = q(skin::kGlyph);
inline const QColor kTick = q(skin::kTick);

inline const QColor kAccent = q(skin::kAccent);
inline const QColor kAccentDeep = q(skin::kAccentDeep);
inline const QColor kAccentBright = q(skin::kAccentBright);
inline const QColor kHotFill = q(skin::kHotFill);
inline const QColor kClose = q(skin::kClose);

inline const QColor kTextGrey = q(skin::kTextGrey);
inline const QColor kWhite = q(skin::kWhite);

} // namespace skingen::palette
