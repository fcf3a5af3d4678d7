/*
 * Works out, without painting, how each region of the main window looks for a MainWindowState.
 * DescribeRegion chooses the look, pen and skin background, then adds text, a slider thumb or the
 * macro-list marker. describeLabel takes the first character of a region's label text as a code
 * that picks how a value is shown; labels without a known code show their trimmed caption.
 * MacroStatusText and DescribeMacroList build the macro panel's status lines and visible rows from
 * the library and the list view.
 */
#include "gui/region_drawing.h"

#include "core/button_functions.h"
#include "core/key_table.h"
#include "dispatch/macro_buttons.h"
#include "dispatch/macro_list_rules.h"
#include "dispatch/slider_rules.h"
#include "gui/qt_strings.h"
#include "look/skin_surfaces.h"
#include "text/app_texts.h"
#include "text/display_texts.h"
#include "text/language_tables.h"

#include <algorithm>

namespace bexlan {

namespace {

// Text kept on one vertically centred line; each caller adds its own horizontal alignment.
constexpr int kOneLine = Qt::TextSingleLine | Qt::AlignVCenter;

QRect toQRect(const Rect& rect)
{
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

// Button regions hold function codes, so only the regions after them have an "on" look.
bool hasValueLook(int region)
{
    return region > Button10;
}

bool isLargeFont(int region)
{
    // Every region numbered from BasicPage onward uses the large font, so the order of the region
    // constants decides the font.
    return region >= BasicPage;
}

QString text(TextTable table, int entry, Language language)
{
    return FromUtf8(DisplayText(table, entry, language));
}

int32_t valueOf(const MainWindowState& state, int region)
{
    // A region outside the table reads as 0, so it shows the off look and a zero value instead of
    // reading past RegionValues.
    if (region < 0 || region >= kRegionCount) {
        return 0;
    }
    return state.settings.RegionValues[static_cast<size_t>(region)];
}

bool alwaysWhite(int region)
{
    // These regions get the white pen even when neither on nor hot; every region from OkButton on
    // is included.
    return region == LoadProfileButton || region == SaveProfileButton || region == FactoryButton ||
           region >= OkButton;
}

void setText(RegionDrawing& drawing, QString text, int flags)
{
    drawing.content = RegionContent::Text;
    drawing.text = std::move(text);
    // The text fills the whole region unless a caller narrows textRect afterwards, as option
    // captions do.
    drawing.textRect = drawing.rect;
    drawing.textFlags = flags;
}

// What a label stands for: its first character is a display-type code or it is a caption.
// The code is read from the table the profile keys come from, whose labels carry it; what a
// caption shows comes from the texts as shown.
void describeLabel(RegionDrawing& drawing, const MainWindowState& state, int region)
{
    // The code is looked up with LookupText while the shown label comes from DisplayText; an empty
    // code leaves the region with content Nothing.
    const std::string_view code =
        LookupText(TextTable::RegionLabelTable, region, state.LanguageIndex);
    if (code.empty()) {
        return;
    }
    const QString label = text(TextTable::RegionLabelTable, region, state.LanguageIndex);
    const int32_t value = valueOf(state, region);
    const int centred = Qt::AlignHCenter | kOneLine;
    switch (code.front()) {
    case 'B':
        setText(drawing,
                FromUtf8(
                    ButtonFunctionText(state.settings, state.library, region, state.LanguageIndex)),
                Qt::AlignLeft | kOneLine);
        return;
    case 'S':
        // A label that is not a slider track keeps content Nothing. The thumb's x comes from the
        // value stored in the slider's value region, not the track's own value, and its y is the
        // track's top.
        if (const std::optional<Slider> slider = SliderOfTrack(region)) {
            drawing.content = RegionContent::Thumb;
            drawing.thumbAt =
                QPoint(SliderThumbLeft(*slider, valueOf(state, slider->value)), drawing.rect.top());
        }
        return;
    case 'X': {
        // Stored values count from zero and are shown from one, so a stored 2 shows as 3; XDpi
        // goes through DpiDisplayValue instead. Widening before adding one keeps the largest int32
        // from overflowing.
        const int64_t shown =
            region == XDpi ? DpiDisplayValue(value) : static_cast<int64_t>(value) + 1;
        setText(drawing, QString::number(shown), centred);
        return;
    }
    case 'H':
        setText(drawing, QString::number(HShineCode(value)), centred);
        return;
    case 'R':
    case 'Y':
    case 'G':
        setText(drawing, QString::number(value), centred);
        return;
    // Any other first character falls through to the caption handling below.
    default:
        break;
    }

    if (region == MacroListCaption) {
        // The caption, a space, then the macro count and kMaxMacroCount separated by a slash, e.g.
        // a count of 5 shows as "5/" followed by the maximum.
        setText(drawing,
                label + QLatin1Char(' ') +
                    QString::number(static_cast<qint64>(state.library.MacroCount)) +
                    QLatin1Char('/') + QString::number(kMaxMacroCount),
                Qt::AlignLeft | kOneLine);
    } else if (IsOptionCaption(region)) {
        // The skin draws the option's mark in the first pixels.
        setText(drawing, label.trimmed(), Qt::AlignLeft | kOneLine);
        // Moves the text's left edge past kOptionMarkWidth so the text starts after the mark.
        drawing.textRect.setLeft(drawing.rect.left() + kOptionMarkWidth);
    } else if (region == QuickSetupCaption) {
        setText(drawing, label.trimmed(), Qt::AlignLeft | kOneLine);
    } else {
        setText(drawing, label.trimmed(), centred);
    }
}

} // namespace

QString FileNamePart(const std::string& path)
{
    // Both separators are searched, so forward- and backslash paths alike lose their folders; a
    // path ending in a separator gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    return QString::fromStdString(cut == std::string::npos ? path : path.substr(cut + 1));
}

QString MacroStatusText(const MacroLibrary& library, const MacroListView& view, Language language)
{
    // The slot is clamped only to read the record; the number shown is SelectedMacro itself plus
    // one, widened so the addition cannot overflow.
    const int slot = std::clamp(view.SelectedMacro, 0, kMacroSlotCount - 1);
    const MacroRecord& record = library.MacroSlots[static_cast<size_t>(slot)];
    const auto line = [&](AppTextId id, const std::string& argument) {
        return FromUtf8(FormatAppText(id, language, argument));
    };
    // Three lines joined by newlines: with macro 0 selected holding 12 events, they read slot 1,
    // 12 events, then the file's name.
    return line(AppTextId::MacroStatusSlot, std::to_string(int64_t{view.SelectedMacro} + 1)) +
           QLatin1Char('\n') +
           line(AppTextId::MacroStatusEvents, std::to_string(record.eventCount)) +
           QLatin1Char('\n') +
           line(AppTextId::MacroStatusFile, FileNamePart(library.MacroFilePath).toStdString());
}

RegionDrawing DescribeRegion(const MainWindowState& state, int region)
{
    RegionDrawing drawing;
    drawing.rect = toQRect(RegionRect(region));
    drawing.font = isLargeFont(region) ? RegionFont::Large : RegionFont::Small;
    // A nonzero value on a region after the buttons gives On, which wins over being the hot
    // region; both are white. Otherwise the look stays Normal and the pen is white only for
    // alwaysWhite regions.
    if (hasValueLook(region) && valueOf(state, region) != 0) {
        drawing.look = RegionLook::On;
        drawing.pen = kTextWhite;
    } else if (region == state.HotRegion) {
        drawing.look = RegionLook::Hot;
        drawing.pen = kTextWhite;
    } else {
        drawing.pen = alwaysWhite(region) ? kTextWhite : kTextGrey;
    }

    const SkinLook look = drawing.look == RegionLook::On    ? SkinLook::On
                          : drawing.look == RegionLook::Hot ? SkinLook::Hot
                                                            : SkinLook::Normal;
    // The background comes from the skin picture of the chosen look on the current page.
    drawing.background = MainTextBackground(state.CurrentPage, region, look);

    switch (region) {
    // No text is set here, so the region keeps content Nothing.
    case NameEditPlace:
        break;
    case MacroStatus:
        setText(drawing, MacroStatusText(state.library, state.macroList, state.LanguageIndex),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        break;
    case MacroList:
        // Only marks the region; its rows come from DescribeMacroList.
        drawing.content = RegionContent::MacroList;
        break;
    default:
        describeLabel(drawing, state, region);
    }
    return drawing;
}

std::vector<MacroListRow> DescribeMacroList(const MacroLibrary& library, const MacroListView& view,
                                            Language language)
{
    std::vector<MacroListRow> rows;
    const Rect list = RegionRect(MacroList);
    // The first row is inset 2 pixels left and right and 1 pixel down; each listed macro moves it
    // down one row height.
    QRect row(list.left + 2, list.top + 1, list.width() - 4, kListRowHeight);
    // A negative top counts as 0.
    const int top = std::max(view.MacroListTop, 0);
    // Stops after kMacroListRows rows or at the last slot, whichever comes first.
    for (int i = top; i < top + kMacroListRows && i < kMacroSlotCount; ++i) {
        const QColor pen =
            i == view.HotMacroRow || i == view.SelectedMacro ? kTextWhite : kTextGrey;
        // Filled slots are listed in order; the first empty slot ends the list, adding a new-macro
        // row only while MacroCount is below kMaxMacroCount, so filled slots after a gap never
        // show. Hot and selected rows are white.
        if (library.MacroSlots[static_cast<size_t>(i)].eventCount != 0) {
            rows.push_back({row, QString::fromStdString(library.DisplayName(i)), pen, ListFill()});
            row.translate(0, kListRowHeight);
            continue;
        }
        if (library.MacroCount < kMaxMacroCount) {
            rows.push_back({row, FromUtf8(NewMacroPlaceholder(language)), pen, ListFill()});
        }
        break;
    }
    return rows;
}

} // namespace bexlan
