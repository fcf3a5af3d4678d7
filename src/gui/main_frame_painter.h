#pragma once

#include "control/main_window_state.h"
#include "gui/fonts.h"
#include "gui/skinned_dialog.h"

#include <QImage>

class QPainter;

namespace bexlan {

class SkinImages;
struct RegionDrawing;

// Composes the main window's whole frame from a MainWindowState: the page's background, the
// title picture of the language, every region of the page in its look with its text, number
// or thumb (DescribeRegion), the macro list, and the mask laid over last. Nothing about the
// state is kept between frames; only the keyed thumb, derived from its skin, is made once.
// The mouse status in the title bar, right-aligned under the language choice: grey while a
// mouse can be reached, in the warning colour when none can.
DrawnText MouseStatusText(const MainWindowState& state, const Fonts& fonts);

class MainFramePainter {
public:
    MainFramePainter(SkinImages& skins, const Fonts& fonts);

    // `frame` is reused and takes the mask's size at `ratio`, from skin pictures of that
    // density. Without a decodable mask it stays as it was.
    void compose(QImage& frame, const MainWindowState& state, qreal ratio = 1,
                 Outside outside = Outside::KeyColour);

private:
    void drawPage(QPainter& painter, const MainWindowState& state);
    void drawRegion(QPainter& painter, const MainWindowState& state, const RegionDrawing& drawing);
    const QImage& skin(int slot);
    const QImage& thumb();

    SkinImages& m_skins;
    const Fonts& m_fonts;
    qreal m_ratio = 1;
    QImage m_thumb; // at m_ratio, once made
};

} // namespace bexlan
