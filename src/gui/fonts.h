#pragma once

#include <QFont>
#include <QStringList>

namespace bexlan {

// The two faces every window draws its texts with: "Arial", thin, 17 and 11 pixels high, its
// Chinese glyphs from ChineseFamilies().
struct Fonts {
    QFont LargeFont;
    QFont SmallFont;
};

// The faces the windows draw Chinese glyphs with, listed after the Latin faces of every font
// so that Qt takes them ahead of the desktop's own fallback: the skins' rows are laid out for
// the height of a Ming face (MingLiU where they were first drawn), and a taller fallback such
// as Noto Sans CJK (lines of 1.45 em) does not fit them. Where none is installed the fallback
// draws, and the text fitting measures it as it is.
QStringList ChineseFamilies();

// Maps the Windows faces the skins were designed for onto the fonts of this system:
// "Arial" to Liberation Sans (metric-compatible), "Arial Narrow" to Liberation Sans Narrow,
// and "SimSun"/"宋体" to AR PL UMing, a
// Song-style CJK face. Must run before the first font is resolved; calling it again is
// harmless.
void InstallFontSubstitutions();

// Builds LargeFont and SmallFont (after InstallFontSubstitutions).
Fonts CreateFonts();

// Loads the font database and the faces the windows draw with, narrow ones included, so the
// first frame finds them ready. Safe on any thread.
void OpenFaces(const Fonts& fonts);

} // namespace bexlan
