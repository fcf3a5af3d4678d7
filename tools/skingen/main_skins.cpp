/*
 * Paints a main-window picture for one page in one look. drawMainPage lays down the background,
 * the page's cards, the tab base line and panel dividers, and the page's own decoration. It then
 * draws every region the region table puts on that page, each through drawRegion, which picks a
 * painter by the region's widget kind. finishEdges frames the result. The same look goes to every
 * region, so one call per look gives that state for all controls on the page. Slider stops, spin
 * directions, swatch colours and cards come from the program's tables.
 */
#include "main_skins.h"

#include "chrome.h"
#include "mouse_art.h"
#include "palette.h"

#include "core/settings_record.h"
#include "dispatch/region_table.h"
#include "dispatch/slider_rules.h"
#include "dispatch/window_regions.h"
#include "look/skin_surfaces.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace skingen {

namespace pal = palette;
using enum bexlan::Region;
using bexlan::Page;
using bexlan::RegionRect;

namespace {

QRect region(int r)
{
    return toQRect(RegionRect(r));
}

QSize windowSize()
{
    return QSize(bexlan::kMainWindowSize.width, bexlan::kMainWindowSize.height);
}

bexlan::SkinWindow skinWindowOf(MainPage page)
{
    // Basic, and any value not listed, maps to the basic main window.
    switch (page) {
    case MainPage::Advanced:
        return bexlan::SkinWindow::MainAdvanced;
    case MainPage::Color:
        return bexlan::SkinWindow::MainColor;
    case MainPage::Basic:
        break;
    }
    return bexlan::SkinWindow::MainBasic;
}

Page pageOf(MainPage page)
{
    switch (page) {
    case MainPage::Basic:
        return Page::Basic;
    case MainPage::Advanced:
        return Page::Advanced;
    case MainPage::Color:
        return Page::Color;
    }
    return Page::Basic;
}

// A slider's track with a stop for each value its arrows reach, where the thumb's centre
// stands at that value.
void drawSlider(QPainter& p, const QRect& rect, Look look, int r, Ticks ticks)
{
    // The stepper with the slider's value gives the highest value its arrows reach. Values run
    // from 0 to that maximum, so there are maximum + 1 stops. The first stop is where the thumb's
    // centre stands at value 0: a thumb offset of 4 with a thumb 10 wide gives 9.
    const bexlan::Slider slider = *bexlan::SliderOfTrack(r);
    const auto stepper =
        std::find_if(bexlan::Steppers.begin(), bexlan::Steppers.end(),
                     [&](const bexlan::Stepper& s) { return s.value == slider.value; });
    const int firstStop = slider.thumbOffset + bexlan::kSliderThumbWidth / 2;
    drawTrack(p, rect, look, firstStop, slider.thumbSpacing, stepper->maximum + 1, ticks);
}

// Windows colour values are 0x00BBGGRR. A colour near the colour key is toned down: JPEG
// could round its pixels onto the key, which would make them transparent.
QColor fromColorRef(uint32_t value)
{
    // The low byte is red, so 0x00336699 gives red 153, green 102 and blue 51.
    QColor c(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const QColor key = pal::kMaskOutside;
    // Closeness is the sum of the three channel differences. A colour 30 off the key in each
    // channel (90 in all) is replaced by the fixed colour; one 40 off in each (120) is kept.
    if (std::abs(c.red() - key.red()) + std::abs(c.green() - key.green()) +
            std::abs(c.blue() - key.blue()) <
        96) {
        c = QColor(208, 24, 208);
    }
    return c;
}

void drawColourRing(QPainter& p, const QRect& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient hue(QRectF(rect).center(), 0);
    for (int i = 0; i <= 6; ++i) {
        // Slightly muted, so the magenta part cannot round onto the colour key.
        hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 225, 225));
    }
    QPainterPath ring;
    // Two nested ellipses in one path; the path's default odd-even fill leaves the inner one
    // empty, giving a ring 26 pixels wide.
    ring.addEllipse(QRectF(rect).adjusted(2, 2, -2, -2));
    ring.addEllipse(QRectF(rect).adjusted(28, 28, -28, -28));
    p.setPen(QPen(pal::kCardBorder, 1));
    p.setBrush(hue);
    p.drawPath(ring);
    p.restore();
}

void drawSwatch(QPainter& p, const QRect& rect, Look look, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The 3.5 inset puts the 1-pixel normal border on whole pixels; on and hot get a 2-pixel
    // accent border instead.
    const QRectF inner = QRectF(rect).adjusted(3.5, 3.5, -3.5, -3.5);
    p.setPen(QPen(look == Look::Normal ? pal::kControlBorder : pal::kAccentBright,
                  look == Look::Normal ? 1 : 2));
    p.setBrush(colour);
    p.drawRoundedRect(inner, 3, 3);
    p.restore();
}

void drawRegion(QPainter& p, int r, Look look)
{
    const QRect rect = region(r);
    // A region with an empty rectangle has nothing to draw.
    if (rect.isEmpty()) {
        return;
    }
    using bexlan::SkinWidget;
    switch (bexlan::MainRegionWidget(r)) {
    case SkinWidget::Slot:
        // A button's function never shows an "on" look; its hot look is the only state.
        drawSlot(p, rect, look == Look::On ? Look::Normal : look, r != Button1);
        break;
    case SkinWidget::OptionMark:
        // The wheel-lines radio is drawn one pixel wider to the left.
        drawOptionMark(p, r == WheelLines ? rect.adjusted(-1, 0, 0, 0) : rect, look,
                       OptionMark::Radio);
        break;
    case SkinWidget::CheckMark:
        drawOptionMark(p, rect, look, OptionMark::Check);
        break;
    case SkinWidget::Pill:
        drawPill(p, rect, look);
        break;
    case SkinWidget::SpinArrow:
        // The arrow's direction comes from the stepper arrow table for this region.
        drawSpinArrow(p, rect, look,
                      bexlan::FindStepperArrow(r)->direction == bexlan::StepDirection::Up
                          ? Direction::Up
                          : Direction::Down);
        break;
    case SkinWidget::NumberBox:
        drawNumberBox(p, rect, look);
        break;
    case SkinWidget::Track:
        // No ticks on the DPI slider: the scale text above does not line up with its stops.
        drawSlider(p, rect, look, r, r == DpiSlider ? Ticks::None : Ticks::Shown);
        break;
    case SkinWidget::Chip:
        drawChip(p, rect, look);
        break;
    case SkinWidget::PushButton:
        drawButton(p, rect, look, ButtonStyle::Plain);
        break;
    case SkinWidget::PrimaryButton:
        drawButton(p, rect, look, ButtonStyle::Primary);
        break;
    case SkinWidget::Inset:
        drawInset(p, rect, look);
        break;
    case SkinWidget::List:
        drawList(p, rect, look, rect.top() + 1, bexlan::kListRowHeight);
        break;
    case SkinWidget::Field:
        drawField(p, rect);
        break;
    case SkinWidget::Underline:
        drawUnderline(p, rect, look);
        break;
    case SkinWidget::WindowBox:
        drawWindowBox(p, rect, look, r == CloseBox ? WindowBox::Close : WindowBox::Minimise);
        break;
    case SkinWidget::Tab:
        drawTab(p, rect, look);
        break;
    case SkinWidget::Ring:
        drawColourRing(p, rect);
        break;
    case SkinWidget::Swatch: {
        // The swatch shows the setting's default colour, converted and kept away from the colour
        // key.
        const bexlan::SettingEntry* colour = bexlan::FindSetting(r);
        drawSwatch(p, rect, look, fromColorRef(static_cast<uint32_t>(colour->defaultValue)));
        break;
    }
    case SkinWidget::Caption:
        // Captions are plain: their text is drawn at run time.
        break;
    }
}

// Each window's cards, from the table the text colours are checked against.
void drawCards(QPainter& p, bexlan::SkinWindow window)
{
    for (const bexlan::SkinCard& card : bexlan::CardsOf(window)) {
        drawCard(p, toQRect(card.rect), card.headerHeight);
    }
}

// The tab row's base line, and the profile panel with OK, Apply and Cancel at the bottom.
void drawCommonDecor(QPainter& p, MainPage page)
{
    // The tab base line ends at x 780 on the advanced page and at 417 on the others. It is 2
    // pixels tall at y 116.
    const int lineRight = page == MainPage::Advanced ? 780 : 417;
    QLinearGradient base(13, 0, lineRight, 0);
    base.setColorAt(0, pal::kAccent);
    base.setColorAt(0.7, pal::kAccentDeep);
    base.setColorAt(1, QColor(7, 111, 184, 40));
    p.fillRect(QRect(13, 116, lineRight - 13, 2), base);

    drawDivider(p, 26, 372, 542);
    drawDivider(p, 500, 787, 532);
}

void drawLedDot(QPainter& p, QPointF centre, const QColor& colour)
{
    // A soft glow of radius 12 fades from the dot's colour at alpha 120 to nothing; then comes a
    // 4.5-radius dot with a rim 40 percent lighter.
    QRadialGradient glow(centre, 12);
    glow.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), 120));
    glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 12, 12);
    p.setPen(QPen(colour.lighter(140), 1));
    p.setBrush(colour);
    p.drawEllipse(centre, 4.5, 4.5);
}

void drawBasicDecor(QPainter& p)
{
    drawMouseArt(p, 140, 150, 446);
    for (int button = 0; button < bexlan::kButtonCount; ++button) {
        // Badges are numbered from 1 while buttons are counted from 0.
        drawSlotBadge(p, region(bexlan::ButtonRegion(button)), button + 1);
    }

    // The three lights' rows start with the light's own colour.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The dots stand 35 pixels apart, each 16 pixels below one of the dividers at y 172, 207 and
    // 242.
    drawLedDot(p, QPointF(490, 188), QColor(230, 40, 50));
    drawLedDot(p, QPointF(490, 223), QColor(240, 190, 30));
    drawLedDot(p, QPointF(490, 258), QColor(40, 200, 90));
    p.restore();
    for (int y : {172, 207, 242}) {
        drawDivider(p, 440, 768, y);
    }
}

// Small line icons beside the pointer panel's section captions.
void drawPointerIcon(QPainter& p, QPointF at)
{
    QPainterPath arrow;
    arrow.moveTo(at);
    arrow.lineTo(at + QPointF(0, 13));
    arrow.lineTo(at + QPointF(3.5, 10));
    arrow.lineTo(at + QPointF(6, 15));
    arrow.lineTo(at + QPointF(8, 14));
    arrow.lineTo(at + QPointF(5.5, 9));
    arrow.lineTo(at + QPointF(10, 9));
    arrow.closeSubpath();
    p.setPen(QPen(pal::kAccentBright, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0, 120, 250, 60));
    p.drawPath(arrow);
}

void drawWheelIcon(QPainter& p, QPointF at)
{
    p.setPen(QPen(pal::kAccentBright, 1.2));
    p.setBrush(QColor(0, 120, 250, 60));
    p.drawRoundedRect(QRectF(at, QSizeF(8, 15)), 4, 4);
    p.drawLine(at + QPointF(4, 3.5), at + QPointF(4, 6.5));
}

void drawDoubleClickIcon(QPainter& p, QPointF at)
{
    p.setPen(QPen(pal::kAccentBright, 1.2));
    p.setBrush(QColor(0, 120, 250, 60));
    // A filled dot inside an open circle, both centred 5 right and 7.5 down from `at`.
    p.drawEllipse(at + QPointF(5, 7.5), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at + QPointF(5, 7.5), 6, 6);
}

void drawAdvancedDecor(QPainter& p)
{
    drawDivider(p, 25, 341, 250);
    drawDivider(p, 25, 341, 355);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    drawPointerIcon(p, QPointF(132, 154));
    drawWheelIcon(p, QPointF(132, 262));
    drawDoubleClickIcon(p, QPointF(129, 369));
    p.restore();

    // A vertical 1-pixel divider at x 643, running 258 pixels down from y 210.
    p.fillRect(QRect(643, 210, 1, 258), pal::kDivider);
}

} // namespace

QImage drawMainPage(MainPage page, Look look)
{
    QImage image = newSkin(windowSize());
    QPainter p(&image);
    drawWindowBackground(p, windowSize(), kMainTitleBarHeight);
    drawCards(p, skinWindowOf(page));
    drawCommonDecor(p, page);
    switch (page) {
    case MainPage::Basic:
        drawBasicDecor(p);
        break;
    case MainPage::Advanced:
        drawAdvancedDecor(p);
        break;
    case MainPage::Color:
        // The colour page has only the common decoration; its ring and swatches are regions.
        break;
    }
    // Regions are painted last, over the cards and decoration, in table order; pageOf converts the
    // page to the table's page type.
    for (int r = 0; r < bexlan::kRegionCount; ++r) {
        if (bexlan::RegionOnPage(r, pageOf(page))) {
            drawRegion(p, r, look);
        }
    }
    p.end();
    // The painter must end before finishEdges writes pixels directly.
    finishEdges(image, drawMask(windowSize()));
    return image;
}

} // namespace skingen
