#pragma once

#include "control/main_window_state.h"
#include "gui/drawing.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace bexlan {

// The status of the macro library (MacroStatus), one line each: the selected slot's number,
// its events and the macro file's name, in `language`.
QString MacroStatusText(const MacroLibrary& library, const MacroListView& view, Language language);

// The file name part of a path: the text after its last slash or backslash.
QString FileNamePart(const std::string& path);

// The three looks of a region, each cut from its own picture of the page.
enum class RegionLook { Normal, On, Hot };
enum class RegionFont { Small, Large };
enum class RegionContent { Nothing, Text, Thumb, MacroList };

inline const QColor kTextWhite = ToQColor(skin::kTextWhite);
inline const QColor kTextGrey = ToQColor(skin::kTextGrey);

// How one region of the main window is drawn for a state: its look, its text colour and font,
// and what lies on it. The painter only carries this out, so the rules are checked without
// pixels.
struct RegionDrawing {
    QRect rect;
    RegionLook look = RegionLook::Normal;
    RegionFont font = RegionFont::Small;
    QColor pen = kTextGrey;
    RegionContent content = RegionContent::Nothing;
    QString text;
    QRect textRect;    // where the text is laid out
    int textFlags = 0; // Qt::AlignmentFlag and Qt::TextFlag values
    QPoint thumbAt;    // top left of the slider thumb
    Fill background;   // what the skin shows under the text
};

// `region` must be one of the main window's regions.
RegionDrawing DescribeRegion(const MainWindowState& state, int region);

struct MacroListRow {
    QRect rect;
    QString text;
    QColor pen;
    Fill background;
};

// The rows of the macro list (MacroList): from MacroListTop, at most 20, one per macro, then
// the new-macro row while the library has room; the list never reads past the last slot.
std::vector<MacroListRow> DescribeMacroList(const MacroLibrary& library, const MacroListView& view,
                                            Language language);

} // namespace bexlan
