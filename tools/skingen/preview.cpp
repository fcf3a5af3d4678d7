/*
 * Builds PNG previews of whole windows from the rendered skin pictures. writePreviews first saves
 * each skin as it stands. Then, for each language, it calls the compose functions. Each of these
 * copies a window's base picture, lays the language's title picture at the title position, copies
 * lit regions' rectangles from the on or hot picture, draws sample texts from the language tables,
 * and finally stamps the window's mask over the frame. The compose functions index `skins`
 * directly by slot number, so they need the whole list in slot order, as renderSkins returns it.
 */
#include "preview.h"

#include "core/macro_library.h"
#include "core/settings_record.h"
#include "dispatch/region_table.h"
#include "dispatch/slider_rules.h"
#include "dispatch/window_regions.h"
#include "text/language_tables.h"

#include <QDir>
#include <QPainter>

#include <array>

namespace skingen {

using enum bexlan::Region;
using bexlan::ChooserRegion;
using bexlan::EditorRegion;
using bexlan::KeyWindowRegion;
using bexlan::Language;
using bexlan::LookupText;
using bexlan::RegionIndex;
using bexlan::TextTable;

namespace {

// Label colours: white for lit regions and the selected sample row, grey for resting text, and
// blue for resting window buttons in the macro and key windows.
const QColor kWhiteText(255, 255, 255);
const QColor kGreyText(180, 180, 180);
const QColor kBlueText(0, 120, 250);

// Values lights only the regions whose setting is non-zero. AllOn lights every region of the page
// that has an on look. AllHot shows every region of the page in its hot look.
enum class Mode { Values, AllOn, AllHot };

struct Fonts {
    QFont small;
    QFont large;
    Fonts()
    {
        small.setFamily("Liberation Sans");
        small.setPixelSize(11);
        large.setFamily("Liberation Sans");
        large.setPixelSize(17);
    }
};

// Looks up one entry of a language table and decodes it as UTF-8, taking the length from the view
// so no terminator is needed.
QString text(TextTable table, int entry, Language language)
{
    const std::string_view s = LookupText(table, entry, language);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QRect qrect(const bexlan::Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// An empty source rectangle would make Qt copy the whole image, so empty regions copy nothing.
void part(QPainter& p, const QImage& image, const QRect& rect)
{
    if (rect.isEmpty()) {
        return;
    }
    p.drawImage(rect.topLeft(), image, rect);
}

// Copies every mask pixel that is not the inside colour, as the windows do on each frame.
void layMask(QImage& frame, const QImage& mask)
{
    // The colour at (50, 50) is taken as the inside colour, so the mask must be larger than 50 by
    // 50 and that pixel must lie inside the window. Pixels of any other colour overwrite the
    // frame, and only the overlap of the two images is visited.
    const QRgb inside = mask.pixel(50, 50);
    for (int y = 0; y < frame.height() && y < mask.height(); ++y) {
        for (int x = 0; x < frame.width() && x < mask.width(); ++x) {
            if (mask.pixel(x, y) != inside) {
                frame.setPixel(x, y, mask.pixel(x, y));
            }
        }
    }
}

void drawThumb(QPainter& p, const QImage& thumb, QPoint at)
{
    // Pure black is the thumb picture's transparent colour. Each pixel whose red, green and blue
    // are all zero, whatever its alpha, becomes fully transparent before the thumb is scaled into
    // the thumb size.
    QImage keyed = thumb.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        for (int x = 0; x < keyed.width(); ++x) {
            if ((keyed.pixel(x, y) & 0xFFFFFF) == 0) {
                keyed.setPixel(x, y, 0);
            }
        }
    }
    p.drawImage(QRect(at, QSize(bexlan::kSliderThumbWidth, bexlan::kSliderThumbHeight)), keyed);
}

// Composes one main-window page. In Values mode `hot` names the single region to show hot, and
// kNoRegion shows none.
QImage composeMain(const std::vector<Skin>& skins, bexlan::Page page, Language language, Mode mode,
                   int hot)
{
    const Fonts fonts;
    // Slot 1 or 4 is the page's base picture. The region copies below take the on look from the
    // slot right after it and the hot look from the slot after that.
    const int base = page == bexlan::Page::Basic ? 1 : 4;
    QImage frame = skins[base].image.copy();
    QPainter p(&frame);
    // The title picture comes from slot 22 plus the language's number, so this relies on the
    // Language values following the order of those title slots.
    p.drawImage(QPoint(bexlan::kMainTitlePosition.x, bexlan::kMainTitlePosition.y),
                skins[22 + static_cast<int>(language)].image);
    // Starts from the default settings, then sets the shown page's selector to 1 and the other
    // page's to 0.
    std::array<int32_t, bexlan::kRegionCount> values = bexlan::DefaultSettings;
    values[BasicPage] = page == bexlan::Page::Basic ? 1 : 0;
    values[AdvancedPage] = page == bexlan::Page::Basic ? 0 : 1;

    for (int r = 0; r < bexlan::kRegionCount; ++r) {
        // Regions of other pages are skipped and keep the base picture's pixels.
        if (!bexlan::RegionOnPage(r, page)) {
            continue;
        }
        const QRect rect = qrect(bexlan::RegionRect(r));
        // Regions numbered from BasicPage up take the large font, and those before it take the
        // small one.
        p.setFont(r >= BasicPage ? fonts.large : fonts.small);
        // Regions up to Button10 never take the on look; they can only be hot or at rest.
        const bool hasOnLook = r > Button10;
        const bool on = mode == Mode::AllOn ? hasOnLook : (hasOnLook && values[r] != 0);
        const bool isHot = mode == Mode::AllHot || r == hot;
        // In AllHot mode the on branch is bypassed, so even a set region shows its hot look.
        if (on && mode != Mode::AllHot) {
            part(p, skins[base + 1].image, rect);
            p.setPen(kWhiteText);
        } else if (isHot) {
            part(p, skins[base + 2].image, rect);
            p.setPen(kWhiteText);
        } else {
            // Unlit text is white from LoadProfileButton to FactoryButton and from OkButton on;
            // everything else is grey.
            const bool white = (r >= LoadProfileButton && r <= FactoryButton) || r >= OkButton;
            p.setPen(white ? kWhiteText : kGreyText);
        }
        // The name field keeps its lit piece but gets no sample text.
        if (r == NameEditPlace) {
            continue;
        }
        // The macro status area shows fixed sample lines, wrapped and anchored top left.
        if (r == MacroStatus) {
            p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       "Index: 1\nNumber:0\nFile:macros.mac");
            continue;
        }
        // The macro list shows one sample row in white, inset 2 px on each side and 1 px from the
        // top.
        if (r == MacroList) {
            p.setPen(kWhiteText);
            p.drawText(
                QRect(rect.left() + 2, rect.top() + 1, rect.width() - 4, bexlan::kListRowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, "<yeni makro>");
            continue;
        }
        // The label decides what is drawn. Its first character is a type code for value regions,
        // and any other label is a caption. An empty label draws nothing.
        const QString label = text(TextTable::RegionLabelTable, r, language);
        if (label.isEmpty()) {
            continue;
        }
        const QChar code = label.at(0);
        // 'B' shows the name of the function assigned to the button, found through the button's
        // setting value.
        if (code == 'B') {
            p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                       text(TextTable::FunctionNameTable, values[r], language));
        } else if (code == 'S') {
            // 'S' places the thumb (slot 19) on the track's top edge, at the left edge the slider
            // rules give for the slider's current value.
            const bexlan::Slider slider = *bexlan::SliderOfTrack(r);
            drawThumb(p, skins[19].image,
                      QPoint(bexlan::SliderThumbLeft(slider, values[slider.value]), rect.top()));
        } else if (code == 'X') {
            // 'X' shows the value one-based, so a stored 0 reads 1. XDpi instead shows the figure
            // DpiDisplayValue gives for its value.
            const int v = values[r];
            p.drawText(rect, Qt::AlignCenter,
                       QString::number(r == XDpi ? bexlan::DpiDisplayValue(v) : v + 1));
        } else if (code == 'H') {
            // 'H' shows the HShineCodes entry for the value, and 'R', 'Y' and 'G' show the raw
            // value. 'C' falls through and draws nothing.
            p.drawText(rect, Qt::AlignCenter, QString::number(bexlan::HShineCodes[values[r]]));
        } else if (code == 'R' || code == 'Y' || code == 'G') {
            p.drawText(rect, Qt::AlignCenter, QString::number(values[r]));
        } else if (code != 'C') {
            // Captions are trimmed. The macro list caption, however, uses the label as it stands,
            // followed by a count such as "<label> 0/<kMaxMacroCount>".
            const QString caption = label.trimmed();
            if (r == MacroListCaption) {
                p.drawText(
                    rect, Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("%1 %2/%3").arg(label).arg(0).arg(bexlan::kMaxMacroCount));
            } else if (bexlan::IsOptionCaption(r)) {
                // Option captions start kOptionMarkWidth in, so the text clears the option mark in
                // the art.
                p.drawText(rect.adjusted(bexlan::kOptionMarkWidth, 0, 0, 0),
                           Qt::AlignLeft | Qt::AlignVCenter, caption);
            } else if (r == QuickSetupCaption) {
                p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, caption);
            } else {
                p.drawText(rect, Qt::AlignCenter, caption);
            }
        }
    }
    // The painter is ended before layMask reads and writes single pixels, so all the drawing is
    // already in the image.
    p.end();
    layMask(frame, skins[0].image);
    return frame;
}

void drawFrameButton(QPainter& p, const QImage& frames, const QRect& rect, int frame)
{
    // `frames` holds three equal frames stacked top to bottom. For example, in a 60 px tall
    // picture h is 20, so frame 2 is rows 40 to 59.
    const int h = frames.height() / 3;
    p.drawImage(rect.topLeft(), frames, QRect(0, h * frame, frames.width(), h));
}

// Row `row` of a macro window's list that spans `list` horizontally.
QRect listRow(const bexlan::Rect& list, int row, int top = bexlan::kListTop)
{
    return QRect(list.left, top + bexlan::kListRowHeight * row, list.right - list.left,
                 bexlan::kListRowHeight);
}

// Composes the macro editor with four sample events, a sample size and delay, the delay checks,
// the event buttons and the window buttons. `hot` marks one region hot.
QImage composeEditor(const std::vector<Skin>& skins, Language language, EditorRegion hot)
{
    const Fonts fonts;
    QImage frame = skins[16].image.copy();
    QPainter p(&frame);
    p.setFont(fonts.small);
    p.drawImage(QPoint(bexlan::kMacroTitlePosition.x, bexlan::kMacroTitlePosition.y),
                skins[25 + static_cast<int>(language)].image);
    const auto kind = [&](int e) { return text(TextTable::EditorEventKindTable, e, language); };
    // A region's label is its entry of EditorTextTable.
    const auto name = [&](EditorRegion r) {
        return text(TextTable::EditorTextTable, RegionIndex(r), language);
    };
    const QString left = name(EditorRegion::LeftButton);
    const QStringList rows = {
        QStringLiteral("1:\t<%1>\t<%2>").arg(kind(0), left),
        QStringLiteral("2:\t<%1>\t<10 ms>").arg(kind(2)),
        QStringLiteral("3:\t<%1>\t<%2>").arg(kind(1), left),
        QStringLiteral("4:\t<%1>\t<LCtrl + C>").arg(kind(0)),
    };
    const bexlan::Rect list = bexlan::EditorRegionRect(EditorRegion::EventList);
    for (int i = 0; i < rows.size(); ++i) {
        // The second sample row is white, as the selected event.
        p.setPen(i == 1 ? kWhiteText : kGreyText);
        p.drawText(listRow(list, i), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs,
                   rows[i]);
    }
    p.setPen(kWhiteText);
    p.drawText(qrect(bexlan::kEditorSizeRect), Qt::AlignRight | Qt::AlignVCenter, "14/254");
    p.drawText(qrect(bexlan::EditorRegionRect(EditorRegion::DelayField)), Qt::AlignCenter, "10 ms");
    // Walks the regions from DelayAfterPressCheck to WheelDown in enum order, so any region that
    // sits between them is drawn here too.
    for (int index = RegionIndex(EditorRegion::DelayAfterPressCheck);
         index <= RegionIndex(EditorRegion::WheelDown); ++index) {
        const auto r = static_cast<EditorRegion>(index);
        const QRect rect = qrect(bexlan::EditorRegionRect(r));
        const bool isCheck =
            r == EditorRegion::DelayAfterPressCheck || r == EditorRegion::DelayAfterReleaseCheck;
        const bool checked = r == EditorRegion::DelayAfterPressCheck;
        // Frame 1 is the checked look and takes precedence over hot; frame 2 is hot and frame 0 is
        // at rest. Only the press-delay check is shown checked.
        const int f = checked ? 1 : r == hot ? 2 : 0;
        // The two checks use the check frames in slot 21, and every other region in the range uses
        // the button frames in slot 20.
        drawFrameButton(p, skins[isCheck ? 21 : 20].image, rect, f);
        p.setPen(f == 0 ? kGreyText : kWhiteText);
        const bool mouseButton = index >= RegionIndex(EditorRegion::LeftButton) &&
                                 index <= RegionIndex(EditorRegion::ButtonFour);
        if (isCheck) {
            // The check's text starts 18 px in, right of its box.
            p.drawText(rect.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name(r));
        } else if (mouseButton && language == Language::English) {
            p.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, name(r));
        } else {
            p.drawText(rect, Qt::AlignCenter, name(r));
        }
    }
    p.setFont(fonts.large);
    for (int index = RegionIndex(EditorRegion::DelayUpArrow);
         index <= RegionIndex(EditorRegion::Cancel); ++index) {
        const auto r = static_cast<EditorRegion>(index);
        const QRect rect = qrect(bexlan::EditorRegionRect(r));
        // A window button gets a piece of slot 15 only when hot; at rest the base picture shows
        // through and the text turns blue.
        if (r == hot) {
            part(p, skins[15].image, rect);
        }
        p.setPen(r == hot ? kWhiteText : kBlueText);
        p.drawText(rect, Qt::AlignCenter, name(r));
    }
    p.end();
    // The editor and chooser share the mask in slot 14.
    layMask(frame, skins[14].image);
    return frame;
}

// Composes the macro chooser with a list header showing a sample count, three sample names, a
// two-event preview and the window buttons.
QImage composeChooser(const std::vector<Skin>& skins, Language language, ChooserRegion hot)
{
    const Fonts fonts;
    QImage frame = skins[17].image.copy();
    QPainter p(&frame);
    p.setFont(fonts.small);
    p.drawImage(QPoint(bexlan::kMacroTitlePosition.x, bexlan::kMacroTitlePosition.y),
                skins[28 + static_cast<int>(language)].image);
    // A region's label is its entry of ChooserTextTable.
    const auto chooser = [&](ChooserRegion r) {
        return text(TextTable::ChooserTextTable, RegionIndex(r), language);
    };
    const auto kind = [&](int e) { return text(TextTable::ChooserEventKindTable, e, language); };
    const auto button = [&](int e) { return text(TextTable::MouseButtonNameTable, e, language); };
    p.setPen(kWhiteText);
    p.drawText(qrect(bexlan::ChooserRegionRect(ChooserRegion::ListHeader)),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 %2/%3").arg(chooser(ChooserRegion::ListHeader)).arg(1).arg(3));
    p.drawText(qrect(bexlan::ChooserRegionRect(ChooserRegion::PreviewHeader)),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 %2").arg(chooser(ChooserRegion::PreviewHeader)).arg(2));
    const QStringList names = {"Reload", "", "Sprint combo"};
    // The names sit one pixel lower than the events, inside the list's edge.
    const bexlan::Rect list = bexlan::ChooserRegionRect(ChooserRegion::MacroList);
    const bexlan::Rect nameColumn{list.left + 2, list.top, list.right - 2, list.bottom};
    for (int i = 0; i < names.size(); ++i) {
        // The first name is white, as the selected macro; the second sample name is empty, so that
        // row stays blank.
        p.setPen(i == 0 ? kWhiteText : kGreyText);
        p.drawText(listRow(nameColumn, i, bexlan::kListTop + 1), Qt::AlignLeft | Qt::AlignVCenter,
                   names[i]);
    }
    const QStringList rows = {
        QStringLiteral("1:\t<%1>\t<%2>").arg(kind(0), button(0)),
        QStringLiteral("2:\t<%1>\t<%2>").arg(kind(1), button(0)),
    };
    const bexlan::Rect preview = bexlan::ChooserRegionRect(ChooserRegion::EventPreview);
    for (int i = 0; i < rows.size(); ++i) {
        p.setPen(kGreyText);
        p.drawText(listRow(preview, i), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs,
                   rows[i]);
    }
    p.setFont(fonts.large);
    for (int index = RegionIndex(ChooserRegion::MinimiseBox);
         index <= RegionIndex(ChooserRegion::Cancel); ++index) {
        const auto r = static_cast<ChooserRegion>(index);
        const QRect rect = qrect(bexlan::ChooserRegionRect(r));
        if (r == hot) {
            part(p, skins[15].image, rect);
        }
        p.setPen(r == hot ? kWhiteText : kBlueText);
        p.drawText(rect, Qt::AlignCenter, chooser(r));
    }
    p.end();
    layMask(frame, skins[14].image);
    return frame;
}

// Composes the key window with a sample combination and its OK and Cancel labels.
QImage composeKeyWindow(const std::vector<Skin>& skins, Language language, KeyWindowRegion hot)
{
    const Fonts fonts;
    QImage frame = skins[11].image.copy();
    QPainter p(&frame);
    p.setFont(fonts.large);
    // Only OK and Cancel have a hot look; it is copied from slot 13.
    if (hot == KeyWindowRegion::Ok || hot == KeyWindowRegion::Cancel) {
        part(p, skins[13].image, qrect(bexlan::KeyWindowRect(hot)));
    }
    p.setPen(kWhiteText);
    p.drawText(qrect(bexlan::KeyWindowRect(KeyWindowRegion::Combination)), Qt::AlignCenter,
               "LCtrl + LShift + S");
    // The buttons' labels are entries 0 and 1 of KeyWindowTextTable.
    const std::pair<KeyWindowRegion, int> labels[] = {{KeyWindowRegion::Ok, 0},
                                                      {KeyWindowRegion::Cancel, 1}};
    for (const auto& [b, entry] : labels) {
        p.setPen(b == hot ? kWhiteText : kBlueText);
        p.drawText(qrect(bexlan::KeyWindowRect(b)), Qt::AlignCenter,
                   text(TextTable::KeyWindowTextTable, entry, language));
    }
    p.end();
    layMask(frame, skins[10].image);
    return frame;
}

} // namespace

// Writes every skin and every composed preview into `directory`. Returns an error message, or an
// empty string on success.
QString writePreviews(const std::vector<Skin>& skins, const QString& directory)
{
    if (!QDir().mkpath(directory)) {
        return QStringLiteral("cannot create %1").arg(directory);
    }
    const QDir dir(directory);
    const auto save = [&](const QImage& image, const QString& name) {
        return image.save(dir.filePath(name), "PNG");
    };
    for (const Skin& skin : skins) {
        // Each preview keeps the skin's file name up to its first dot, so "a.bmp" is saved as
        // "a.png".
        if (!save(skin.image, skin.fileName.section('.', 0, 0) + ".png")) {
            return QStringLiteral("cannot write a preview of %1").arg(skin.fileName);
        }
    }
    const std::array<std::pair<Language, const char*>, 3> languages = {
        {{Language::Turkish, "tr"},
         {Language::TraditionalChinese, "zh"},
         {Language::English, "en"}}};
    // Once a save fails, `ok && ...` skips every later compose and save, and the caller gets one
    // generic message.
    bool ok = true;
    for (const auto& [language, code] : languages) {
        const QString suffix = QStringLiteral("_%1.png").arg(code);
        // The basic page is shown with Button4 hot and the advanced page with SaveMacroButton hot,
        // each in all three languages.
        ok = ok && save(composeMain(skins, bexlan::Page::Basic, language, Mode::Values, Button4),
                        "frame_basic" + suffix);
        ok = ok && save(composeMain(skins, bexlan::Page::Advanced, language, Mode::Values,
                                    SaveMacroButton),
                        "frame_advanced" + suffix);
        ok = ok && save(composeEditor(skins, language, EditorRegion::Ok), "frame_editor" + suffix);
        ok = ok &&
             save(composeChooser(skins, language, ChooserRegion::Ok), "frame_chooser" + suffix);
        ok = ok &&
             save(composeKeyWindow(skins, language, KeyWindowRegion::Ok), "frame_key" + suffix);
    }
    // The all-on and all-hot frames are made only in English, with no single hot region.
    for (const auto& [page, name] :
         {std::pair{bexlan::Page::Basic, "basic"}, std::pair{bexlan::Page::Advanced, "advanced"}}) {
        ok = ok && save(composeMain(skins, page, Language::English, Mode::AllOn, bexlan::kNoRegion),
                        QStringLiteral("frame_%1_all_on.png").arg(name));
        ok =
            ok && save(composeMain(skins, page, Language::English, Mode::AllHot, bexlan::kNoRegion),
                       QStringLiteral("frame_%1_all_hot.png").arg(name));
    }
    return ok ? QString() : QStringLiteral("cannot write the composed previews");
}

} // namespace skingen
