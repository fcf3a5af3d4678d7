/*
 * Paints the macro editor and the macro chooser, which share one window size and the editor's
 * title-bar height. macroWindow holds the common steps: background, a content function, the
 * divider at y 414, ending the painter and framing the edges. The three window pictures differ
 * only in the content they pass. The editor's push buttons and check rows appear in their normal
 * look in the window pictures; their three looks come from separate strips, drawn by
 * drawButtonFrames and drawCheckFrames, which get no mask or edge pass.
 */
#include "macro_skins.h"

#include "chrome.h"
#include "palette.h"
#include "widgets.h"

#include "dispatch/window_regions.h"
#include "look/skin_surfaces.h"

#include <QPainterPath>

namespace skingen {

namespace pal = palette;
using bexlan::ChooserRegion;
using bexlan::EditorRegion;
using bexlan::RegionIndex;

namespace {

QSize macroSize()
{
    return QSize(bexlan::kMacroWindowSize.width, bexlan::kMacroWindowSize.height);
}

QRect editorRect(EditorRegion region)
{
    return toQRect(bexlan::EditorRegionRect(region));
}

QRect chooserRect(ChooserRegion region)
{
    return toQRect(bexlan::ChooserRegionRect(region));
}

// The editor's push buttons (InsertDelayButton to WheelDown) and check-box rows all share one
// size each; the frame pictures are cut to it.
QSize buttonSize()
{
    // Every editor push button must match the first one's size, and every check row the first
    // check row's.
    return editorRect(EditorRegion::InsertDelayButton).size();
}

QSize checkSize()
{
    return editorRect(EditorRegion::DelayAfterPressCheck).size();
}

void drawButtonFrame(QPainter& p, const QRect& rect, Look look)
{
    // The card colour underneath lets the button's rounded corners blend as they would on the
    // card.
    p.fillRect(rect, pal::kCard);
    drawButton(p, rect, look, ButtonStyle::Plain);
}

void drawCheckFrame(QPainter& p, const QRect& rect, Look look)
{
    p.fillRect(rect, pal::kCard);
    if (look == Look::Hot) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(pal::q(bexlan::CheckRowFill(look).top));
        // Only the hot look gets a row fill. It is inset half a pixel top and bottom so its
        // antialiased edge stays inside the row.
        p.drawRoundedRect(QRectF(rect).adjusted(0, 0.5, 0, -0.5), 4, 4);
        p.restore();
    }
    drawOptionMark(p, rect, look, OptionMark::Check);
}

// The editor's minimise and close boxes, OK and cancel are in the same places in the chooser.
void drawWindowButtons(QPainter& p, Look look)
{
    drawWindowBox(p, editorRect(EditorRegion::MinimiseBox), look, WindowBox::Minimise);
    drawWindowBox(p, editorRect(EditorRegion::CloseBox), look, WindowBox::Close);
    drawButton(p, editorRect(EditorRegion::Ok), look, ButtonStyle::Plain);
    drawButton(p, editorRect(EditorRegion::Cancel), look, ButtonStyle::Plain);
}

QImage macroWindow(void (*content)(QPainter&))
{
    // content is a plain function pointer, so only lambdas without captures can be passed.
    QImage image = newSkin(macroSize());
    QPainter p(&image);
    drawWindowBackground(p, macroSize(), kMacroTitleBarHeight);
    content(p);
    drawDivider(p, 20, macroSize().width() - 20, 414);
    p.end();
    finishEdges(image, drawMask(macroSize()));
    return image;
}

void drawCards(QPainter& p, bexlan::SkinWindow window)
{
    for (const bexlan::SkinCard& card : bexlan::CardsOf(window)) {
        drawCard(p, toQRect(card.rect), card.headerHeight);
    }
}

void editorContent(QPainter& p, Look windowLook)
{
    drawCards(p, bexlan::SkinWindow::MacroEditor);
    drawDivider(p, 16, 238, 221);
    drawDivider(p, 16, 238, 273);
    drawList(p, editorRect(EditorRegion::EventList), Look::Normal, bexlan::kListTop,
             bexlan::kListRowHeight);
    // The delay field is always drawn in its on look, whatever the window look.
    drawNumberBox(p, editorRect(EditorRegion::DelayField), Look::On);
    drawCheckFrame(p, editorRect(EditorRegion::DelayAfterPressCheck), Look::Normal);
    drawCheckFrame(p, editorRect(EditorRegion::DelayAfterReleaseCheck), Look::Normal);
    // This walks the region values from InsertDelayButton to WheelDown inclusive, so every region
    // between them in the enum gets a button frame.
    for (int r = RegionIndex(EditorRegion::InsertDelayButton);
         r <= RegionIndex(EditorRegion::WheelDown); ++r) {
        drawButtonFrame(p, editorRect(static_cast<EditorRegion>(r)), Look::Normal);
    }
    // Only the spin arrows and the window buttons follow windowLook, so the hot picture differs
    // from the normal one just at those places.
    drawSpinArrow(p, editorRect(EditorRegion::DelayUpArrow), windowLook, Direction::Up);
    drawSpinArrow(p, editorRect(EditorRegion::DelayDownArrow), windowLook, Direction::Down);
    drawWindowButtons(p, windowLook);
}

// A small mouse and keyboard in the header band of the editor's control card.
void drawEditorHeaderIcons(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pal::kAccentBright, 1.2));
    p.setBrush(QColor(0, 120, 250, 50));
    // The mouse is a rounded 9 by 14 body with a split line. The keyboard is a 22 by 11 box with
    // dots at x 38, 42, 46 and 50 in two rows, and a line below them.
    p.drawRoundedRect(QRectF(18.5, 104.5, 9, 14), 4.5, 4.5);
    p.drawLine(QPointF(23, 105), QPointF(23, 110));
    p.drawRoundedRect(QRectF(34.5, 106.5, 22, 11), 2, 2);
    p.setPen(QPen(pal::kAccentBright, 1));
    for (int x = 38; x <= 52; x += 4) {
        p.drawPoint(QPointF(x, 109.5));
        p.drawPoint(QPointF(x, 112.5));
    }
    p.drawLine(QPointF(40, 115), QPointF(51, 115));
    p.restore();
}

} // namespace

QImage drawEditorBase()
{
    return macroWindow([](QPainter& p) {
        editorContent(p, Look::Normal);
        drawEditorHeaderIcons(p);
    });
}

QImage drawMacroHot()
{
    return macroWindow([](QPainter& p) {
        editorContent(p, Look::Hot);
        drawEditorHeaderIcons(p);
    });
}

QImage drawChooserBase()
{
    return macroWindow([](QPainter& p) {
        // The chooser gets no editor controls: only its cards, two lists and the shared window
        // buttons in their normal look.
        drawCards(p, bexlan::SkinWindow::MacroChooser);
        // The macro names sit one pixel lower than the events.
        drawList(p, chooserRect(ChooserRegion::MacroList), Look::Normal, bexlan::kListTop + 1,
                 bexlan::kListRowHeight);
        drawList(p, chooserRect(ChooserRegion::EventPreview), Look::Normal, bexlan::kListTop,
                 bexlan::kListRowHeight);
        drawWindowButtons(p, Look::Normal);
    });
}

QImage drawButtonFrames()
{
    const QSize frame = buttonSize();
    // The strip is one frame wide and three frames tall. For an 80 by 24 frame it is 80 by 72,
    // with on at y 24 and hot at y 48. Each frame starts with a full card-colour fill, so no pixel
    // is left unset.
    QImage image = newImage(QSize(frame.width(), frame.height() * 3));
    QPainter p(&image);
    const Look looks[] = {Look::Normal, Look::On, Look::Hot};
    for (int i = 0; i < 3; ++i) {
        drawButtonFrame(p, QRect(QPoint(0, frame.height() * i), frame), looks[i]);
    }
    p.end();
    return image;
}

QImage drawCheckFrames()
{
    const QSize frame = checkSize();
    // Same layout as the button strip, cut to the check-row size.
    QImage image = newImage(QSize(frame.width(), frame.height() * 3));
    QPainter p(&image);
    const Look looks[] = {Look::Normal, Look::On, Look::Hot};
    for (int i = 0; i < 3; ++i) {
        drawCheckFrame(p, QRect(QPoint(0, frame.height() * i), frame), looks[i]);
    }
    p.end();
    return image;
}

} // namespace skingen
