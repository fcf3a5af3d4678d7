#include "main_skins.h"

#include "chrome.h"
#include "mouse_art.h"
#include "palette.h"

#include "core/settings_record.h"
#include "rules/region_table.h"
#include "rules/slider_rules.h"
#include "rules/window_regions.h"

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

bool isOption(int r)
{
    switch (r) {
    case SingleColor:
    case Colorful:
    case LightOff1:
    case AlwaysOn1:
    case LightOff2:
    case AlwaysOn2:
    case LightOff3:
    case AlwaysOn3:
    case WheelScreen:
        return true;
    default:
        return false;
    }
}

bool isPill(int r)
{
    return (r >= Rate125Hz && r <= Rate1000Hz) || (r >= BrightHigh && r <= BreathOff) ||
           (r >= Settings1 && r <= Settings5);
}

std::optional<bexlan::StepperArrow> arrowOf(int r)
{
    return bexlan::FindStepperArrow(r);
}

bool isUpArrow(int r)
{
    const auto arrow = arrowOf(r);
    return arrow && arrow->direction == bexlan::StepDirection::Up;
}

bool isDownArrow(int r)
{
    const auto arrow = arrowOf(r);
    return arrow && arrow->direction == bexlan::StepDirection::Down;
}

bool isNumber(int r)
{
    return (r >= HShine && r <= GLED) || r == XDpi || (r >= XSpeed && r <= XDblClk);
}

bool isPushButton(int r)
{
    return r == MacroNameButton || (r >= OpenMacroButton && r <= EditMacroButton) ||
           r == ColorButton1 || r == ColorButton2 || r == ColorButton3 ||
           (r >= LoadProfileButton && r <= FactoryButton) || (r >= OkButton && r <= CancelButton);
}

// A slider's track with a stop for each value its arrows reach, where the thumb's centre
// stands at that value.
void drawSlider(QPainter& p, const QRect& rect, Look look, int r, Ticks ticks)
{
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
    QColor c(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const QColor key = pal::kMaskOutside;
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
    if (rect.isEmpty()) {
        return;
    }
    if (r <= Button10) {
        // A button's function never shows an "on" look; its hot look is the only state.
        drawSlot(p, rect, look == Look::On ? Look::Normal : look, r != Button1);
    } else if (isOption(r)) {
        drawOptionMark(p, rect, look, OptionMark::Radio);
    } else if (r == Breathing) {
        drawOptionMark(p, rect, look, OptionMark::Check);
    } else if (r == WheelLines) {
        drawOptionMark(p, rect.adjusted(-1, 0, 0, 0), look, OptionMark::Radio);
    } else if (isPill(r)) {
        drawPill(p, rect, look);
    } else if (isUpArrow(r)) {
        drawSpinArrow(p, rect, look, Direction::Up);
    } else if (isDownArrow(r)) {
        drawSpinArrow(p, rect, look, Direction::Down);
    } else if (isNumber(r)) {
        drawNumberBox(p, rect, look);
    } else if (r == DpiSlider) {
        // No ticks here: the scale text above does not line up with the thumb's stops.
        drawSlider(p, rect, look, r, Ticks::None);
    } else if (r >= XSpeedSlider && r <= XDblClkSlider) {
        drawSlider(p, rect, look, r, Ticks::Shown);
    } else if (r == EnhancedPrecision) {
        drawChip(p, rect, look);
    } else if (isPushButton(r)) {
        drawButton(p, rect, look, r == OkButton ? ButtonStyle::Primary : ButtonStyle::Plain);
    } else if (r == MacroStatus) {
        drawInset(p, rect, look);
    } else if (r == MacroList) {
        drawList(p, rect, look, rect.top() + 1, bexlan::kListRowHeight);
    } else if (r == NameEditPlace) {
        drawField(p, rect);
    } else if (r == QuickSetupCaption) {
        drawUnderline(p, rect, look);
    } else if (r == MinimiseBox) {
        drawWindowBox(p, rect, look, WindowBox::Minimise);
    } else if (r == CloseBox) {
        drawWindowBox(p, rect, look, WindowBox::Close);
    } else if (r == BasicPage || r == AdvancedPage) {
        drawTab(p, rect, look);
    } else if (r == ColorRing) {
        drawColourRing(p, rect);
    } else if (r >= C0 && r <= C8) {
        const bexlan::SettingEntry* colour = bexlan::FindSetting(r);
        drawSwatch(p, rect, look, fromColorRef(static_cast<uint32_t>(colour->defaultValue)));
    }
    // Captions are plain: their text is drawn at run time.
}

// The tab row's base line, and the profile panel with OK, Apply and Cancel at the bottom.
void drawCommonDecor(QPainter& p, MainPage page)
{
    const int lineRight = page == MainPage::Advanced ? 780 : 417;
    QLinearGradient base(13, 0, lineRight, 0);
    base.setColorAt(0, pal::kAccent);
    base.setColorAt(0.7, pal::kAccentDeep);
    base.setColorAt(1, QColor(7, 111, 184, 40));
    p.fillRect(QRect(13, 116, lineRight - 13, 2), base);

    drawCard(p, QRect(13, 476, 373, 111), 28);
    drawDivider(p, 26, 372, 542);
    drawDivider(p, 500, 787, 532);
}

void drawLedDot(QPainter& p, QPointF centre, const QColor& colour)
{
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
    drawCard(p, QRect(13, 124, 404, 346), 0);
    drawMouseArt(p, 140, 150, 446);
    for (int button = 0; button < bexlan::kButtonCount; ++button) {
        drawSlotBadge(p, region(bexlan::ButtonRegion(button)), button + 1);
    }

    drawCard(p, QRect(424, 86, 357, 196), 32);
    drawCard(p, QRect(424, 292, 357, 94), 34);
    drawCard(p, QRect(424, 394, 357, 84), 36);

    // The three lights' rows start with the light's own colour.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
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
    p.drawEllipse(at + QPointF(5, 7.5), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at + QPointF(5, 7.5), 6, 6);
}

void drawAdvancedDecor(QPainter& p)
{
    drawCard(p, QRect(13, 142, 340, 328), 0);
    drawDivider(p, 25, 341, 250);
    drawDivider(p, 25, 341, 355);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    drawPointerIcon(p, QPointF(132, 154));
    drawWheelIcon(p, QPointF(132, 262));
    drawDoubleClickIcon(p, QPointF(129, 369));
    p.restore();

    drawCard(p, QRect(400, 142, 380, 336), 44);
    p.fillRect(QRect(643, 210, 1, 258), pal::kDivider);
}

void drawColorDecor(QPainter& p)
{
    drawCard(p, QRect(13, 124, 768, 346), 0);
}

} // namespace

QImage drawMainPage(MainPage page, Look look)
{
    QImage image = newSkin(windowSize());
    QPainter p(&image);
    drawWindowBackground(p, windowSize(), kMainTitleBarHeight);
    drawCommonDecor(p, page);
    switch (page) {
    case MainPage::Basic:
        drawBasicDecor(p);
        break;
    case MainPage::Advanced:
        drawAdvancedDecor(p);
        break;
    case MainPage::Color:
        drawColorDecor(p);
        break;
    }
    for (int r = 0; r < bexlan::kRegionCount; ++r) {
        if (bexlan::RegionOnPage(r, pageOf(page))) {
            drawRegion(p, r, look);
        }
    }
    p.end();
    finishEdges(image, drawMask(windowSize()));
    return image;
}

} // namespace skingen
