/*
 * MainFramePainter draws the main window's frame from a MainWindowState. compose looks up the mask
 * at the given ratio and hands ComposeFrame the page's normal background, which calls back into
 * drawPage. drawPage draws the language's title picture, the mouse status text and each region of
 * the current page through drawRegion. Skin pictures are fetched at m_ratio, which compose updates
 * before drawing, and a ratio change drops the cached thumb.
 */
#include "gui/main_frame_painter.h"

#include "control/mouse_status_line.h"
#include "dispatch/slider_rules.h"
#include "dispatch/window_regions.h"
#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/region_drawing.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "text/app_texts.h"

#include <QPainter>

namespace bexlan {

namespace {

constexpr QSize kThumbSize(kSliderThumbWidth, kSliderThumbHeight);

// Skin slot numbers of one page's background, its on look and its hot look.
struct PagePictures {
    int normal;
    int on;
    int hot;
};

PagePictures picturesOf(Page page)
{
    switch (page) {
    case Page::Advanced:
        return {AdvancedNormal, AdvancedOver, AdvancedDown};
    case Page::Color:
        return {ColorNormal, ColorOver, ColorDown};
    // Basic and any other page use the main pictures.
    default:
        return {MainNormal, MainOver, MainDown};
    }
}

// Between the title picture and the window's right edge, below the language choice and above
// the title bar's line.
constexpr QRect kMouseStatusRect(400, 41, 302, 18);

} // namespace

// Warning colour when MouseStatusWarns says no mouse can be reached, grey otherwise, over the
// title bar's gradient.
DrawnText MouseStatusText(const MainWindowState& state, const Fonts& fonts)
{
    return DrawnText{kMouseStatusRect,
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     FromUtf8(AppText(MouseStatusLine(state), state.LanguageIndex)),
                     fonts.SmallFont,
                     MouseStatusWarns(state) ? ToQColor(skin::kTextWarning) : kTextGrey,
                     Fill{skin::kTitleTop, skin::kTitleBottom}};
}

MainFramePainter::MainFramePainter(SkinImages& skins, const Fonts& fonts)
    : m_skins(skins), m_fonts(fonts)
{
}

void MainFramePainter::compose(QImage& frame, const MainWindowState& state, qreal ratio,
                               Outside outside)
{
    const WindowMask* mask = m_skins.mask(MainMask, ratio);
    // Returning before m_ratio changes leaves both the frame and the cached thumb as they were.
    if (mask == nullptr) {
        return;
    }
    // The thumb was keyed at the old density; clearing it makes thumb() rebuild it at the new one.
    if (ratio != m_ratio) {
        m_ratio = ratio;
        m_thumb = QImage();
    }
    ComposeFrame(
        frame, skin(picturesOf(state.CurrentPage).normal), *mask, m_fonts.SmallFont,
        [&](QPainter& painter) { drawPage(painter, state); }, outside);
}

const QImage& MainFramePainter::skin(int slot)
{
    return m_skins.image(slot, m_ratio);
}

void MainFramePainter::drawPage(QPainter& painter, const MainWindowState& state)
{
    const QImage& title = skin(MainIconFirst + static_cast<int>(state.LanguageIndex));
    if (!title.isNull()) {
        painter.drawImage(QPoint(kMainTitlePosition.x, kMainTitlePosition.y), title);
    }
    DrawTexts(painter, {MouseStatusText(state, m_fonts)});
    // Every region is checked, and only those on the current page are drawn.
    for (int region = 0; region < kRegionCount; ++region) {
        if (RegionOnPage(region, state.CurrentPage)) {
            drawRegion(painter, state, DescribeRegion(state, region));
        }
    }
}

void MainFramePainter::drawRegion(QPainter& painter, const MainWindowState& state,
                                  const RegionDrawing& drawing)
{
    const PagePictures pictures = picturesOf(state.CurrentPage);
    // The normal look draws nothing here, as the page background already shows it.
    if (drawing.look == RegionLook::On) {
        m_skins.drawPart(painter, pictures.on, m_ratio, drawing.rect);
    } else if (drawing.look == RegionLook::Hot) {
        m_skins.drawPart(painter, pictures.hot, m_ratio, drawing.rect);
    }
    painter.setFont(drawing.font == RegionFont::Large ? m_fonts.LargeFont : m_fonts.SmallFont);
    painter.setPen(drawing.pen);

    switch (drawing.content) {
    case RegionContent::Nothing:
        break;
    case RegionContent::Text:
        DrawFittedText(painter, drawing.textRect, drawing.textFlags, drawing.text);
        break;
    case RegionContent::Thumb:
        if (!thumb().isNull()) {
            painter.drawImage(drawing.thumbAt, thumb());
        }
        break;
    case RegionContent::MacroList:
        // The list sets the small font again and a pen per row, over the font and pen chosen for
        // the region.
        painter.setFont(m_fonts.SmallFont);
        for (const MacroListRow& row :
             DescribeMacroList(state.library, state.macroList, state.LanguageIndex)) {
            painter.setPen(row.pen);
            DrawFittedText(painter, row.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           row.text);
        }
        break;
    }
}

const QImage& MainFramePainter::thumb()
{
    // Built on first use at m_ratio and kept until the ratio changes.
    if (m_thumb.isNull()) {
        // The thumb's black is transparent, as the stretching blit leaves it out.
        m_thumb = KeyedImage(skin(ArrowDown), kThumbSize, qRgb(0, 0, 0), m_ratio);
    }
    return m_thumb;
}

} // namespace bexlan
