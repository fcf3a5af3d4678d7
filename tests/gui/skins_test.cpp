// Checks the skins folder that the build draws: every file the program loads is there, at
// scale 1 and at scale 2, decodes, has its window's size times its scale, and the masks,
// frames and titles keep the rules the windows rely on at both scales.
#include "dispatch/region_table.h"
#include "dispatch/window_regions.h"
#include "gui/skin_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include <set>
#include <string>
#include <vector>

namespace bexlan {
namespace {

QString skinPath(int slot, int scale = 1)
{
    return QDir(QStringLiteral(BEXLAN_BINARY_DIR "/bin/skins"))
        .filePath(QString::fromStdString(SkinFileName(slot, scale)));
}

QImage load(int slot, int scale = 1)
{
    return QImage(skinPath(slot, scale)).convertToFormat(QImage::Format_RGB32);
}

QRect toQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

QSize toQSize(Size s)
{
    return QSize(s.width, s.height);
}

// One skinned window at scale 1: the slot of its two-colour mask, its size, the slots drawn over
// the whole window, and its regions, which must lie inside the mask.
struct WindowSkins {
    const char* name;
    int maskSlot;
    Size size;
    std::vector<int> fullSlots;
    std::vector<QRect> regions;
};

// The main window keeps only regions with area, the macro window joins the editor and chooser
// tables, and the key window takes each KeyWindowRegion index below kKeyWindowRectCount; the
// full-picture slots are listed by hand.
std::vector<WindowSkins> windows()
{
    std::vector<QRect> main;
    for (int r = 0; r < kRegionCount; ++r) {
        if (!RegionRect(r).isEmpty()) {
            main.push_back(toQRect(RegionRect(r)));
        }
    }
    std::vector<QRect> macro;
    for (const Rect& r : EditorRegionTable) {
        macro.push_back(toQRect(r));
    }
    for (const Rect& r : ChooserRegionTable) {
        macro.push_back(toQRect(r));
    }
    std::vector<QRect> key;
    for (int i = 0; i < kKeyWindowRectCount; ++i) {
        key.push_back(toQRect(KeyWindowRect(static_cast<KeyWindowRegion>(i))));
    }
    return {
        {"main", MainMask, kMainWindowSize, {1, 2, 3, 4, 5, 6, 7, 8, 9}, main},
        {"key", SingleKeyMask, kKeyWindowSize, {11, 12, 13}, key},
        {"macro", MacroMask, kMacroWindowSize, {15, 16, 17}, macro},
    };
}

// Each slot must decode at scale 1, and its scale-2 file must be exactly twice as wide and high; a
// missing scale-2 file loads as a null 0 by 0 image and fails that comparison.
TEST(Skins, EveryFileExistsAndDecodesAtEachScale)
{
    for (int slot = 0; slot < kSkinSlotCount; ++slot) {
        const QImage image = load(slot);
        EXPECT_FALSE(image.isNull()) << skinPath(slot).toStdString();
        const QImage twice = load(slot, 2);
        EXPECT_EQ(twice.size(), image.size() * 2) << skinPath(slot, 2).toStdString();
    }
}

TEST(Skins, MasksHaveExactlyTwoColoursAndOneShapeAtBothScales)
{
    for (const WindowSkins& window : windows()) {
        SCOPED_TRACE(window.name);
        const QImage one = load(window.maskSlot);
        for (const int scale : kSkinScales) {
            SCOPED_TRACE(testing::Message() << "scale " << scale);
            const QImage mask = load(window.maskSlot, scale);
            ASSERT_FALSE(mask.isNull());
            EXPECT_EQ(mask.size(), toQSize(window.size) * scale);
            std::set<QRgb> colours;
            for (int y = 0; y < mask.height(); ++y) {
                for (int x = 0; x < mask.width(); ++x) {
                    colours.insert(mask.pixel(x, y));
                }
            }
            // The two colours come from the scale-1 mask at (0,0) and (50,50), so every scale must
            // use those same two; an antialiased edge adding a third colour fails here.
            EXPECT_EQ(colours, (std::set<QRgb>{one.pixel(0, 0), one.pixel(50, 50)}));
            // A mask of one colour would pass the set check whenever the scale-1 mask is also
            // uniform, so the outside and inside sample points must differ too.
            EXPECT_NE(mask.pixel(0, 0), mask.pixel(50 * scale, 50 * scale));
        }
        // The finer mask cuts the same outline: its pixels differ from the enlarged coarse
        // one's only along the slanted edges.
        const QImage enlarged = one.scaled(one.size() * 2);
        // The enlarged coarse mask, made by scaled() with its default fast transformation, repeats
        // each pixel in a 2 by 2 block and so keeps the same two colours.
        const QImage twice = load(window.maskSlot, 2);
        int differing = 0;
        for (int y = 0; y < twice.height(); ++y) {
            for (int x = 0; x < twice.width(); ++x) {
                differing += twice.pixel(x, y) != enlarged.pixel(x, y);
            }
        }
        // The bound is twice the scale-1 perimeter: for a 300 by 200 mask, fewer than 1000 of the
        // 600 by 400 pixels may differ.
        EXPECT_LT(differing, 2 * (one.width() + one.height()));
    }
}

// Region corners are checked only against the scale-1 mask; the colour-key check then runs for
// each full picture at each scale against the mask of that scale.
TEST(Skins, FullWindowPicturesMatchTheirMask)
{
    for (const WindowSkins& window : windows()) {
        SCOPED_TRACE(window.name);
        const QImage one = load(window.maskSlot);
        ASSERT_FALSE(one.isNull());
        const QRgb outside = one.pixel(0, 0);
        const QRgb inside = one.pixel(50, 50);
        for (const QRect& region : window.regions) {
            for (const QPoint corner :
                 {region.topLeft(), region.topRight(), region.bottomLeft(), region.bottomRight()}) {
                EXPECT_EQ(one.pixel(corner), inside)
                    << "region corner " << corner.x() << "," << corner.y() << " is cut off";
            }
        }
        for (const int scale : kSkinScales) {
            const QImage mask = load(window.maskSlot, scale);
            for (const int slot : window.fullSlots) {
                const QImage image = load(slot, scale);
                ASSERT_EQ(image.size(), mask.size()) << "slot " << slot << " scale " << scale;
                // A pixel of the colour key inside the shape would turn transparent.
                int keyed = 0;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        // Counts pixels where the mask says inside but the picture uses the mask's
                        // outside colour, the one drawn as transparent.
                        keyed += mask.pixel(x, y) == inside && image.pixel(x, y) == outside;
                    }
                }
                EXPECT_EQ(keyed, 0) << "slot " << slot << " scale " << scale;
            }
        }
    }
}

// Each group names three consecutive title slots from first, placed at the window's title
// position; main here keeps empty regions too, which QRect::intersects never reports as
// overlapping.
TEST(Skins, TitlePicturesFitBesideTheRegions)
{
    struct Group {
        int first;
        Point at;
        Size window;
        std::vector<QRect> regions;
    };
    std::vector<QRect> main;
    for (int r = 0; r < kRegionCount; ++r) {
        main.push_back(toQRect(RegionRect(r)));
    }
    std::vector<QRect> macro;
    for (const Rect& r : EditorRegionTable) {
        macro.push_back(toQRect(r));
    }
    for (const Rect& r : ChooserRegionTable) {
        macro.push_back(toQRect(r));
    }
    const Group groups[] = {
        {MainIconFirst, kMainTitlePosition, kMainWindowSize, main},
        {MacroIconFirst, kMacroTitlePosition, kMacroWindowSize, macro},
        {MacroSelectFirst, kMacroTitlePosition, kMacroWindowSize, macro},
    };
    for (const Group& group : groups) {
        const QSize size = load(group.first).size();
        for (int language = 0; language < 3; ++language) {
            const QImage title = load(group.first + language);
            SCOPED_TRACE(skinPath(group.first + language).toStdString());
            ASSERT_EQ(title.size(), size);
            // The title is copied opaque, so it must cover no region and stay in the window.
            const QRect placed(QPoint(group.at.x, group.at.y), title.size());
            EXPECT_TRUE(QRect(QPoint(0, 0), toQSize(group.window)).contains(placed));
            for (const QRect& region : group.regions) {
                EXPECT_FALSE(placed.intersects(region));
            }
        }
    }
}

// Each frame picture stacks three frames of the control's size; a 60 by 20 button, say, needs 60
// by 60 at scale 1 and 120 by 120 at scale 2.
TEST(Skins, StackedFramesFitTheEditorControls)
{
    const QRect button = toQRect(EditorRegionTable[4]);
    const QRect check = toQRect(EditorRegionTable[2]);
    for (const int scale : kSkinScales) {
        const QImage buttons = load(ButtonFrames, scale);
        const QImage checks = load(CheckFrames, scale);
        EXPECT_EQ(buttons.size(), QSize(button.width(), button.height() * 3) * scale);
        EXPECT_EQ(checks.size(), QSize(check.width(), check.height() * 3) * scale);
    }
}

TEST(Skins, ThumbIsKeyedOnBlack)
{
    for (const int scale : kSkinScales) {
        for (const int slot : {ArrowUp, ArrowDown}) {
            const QImage thumb = load(slot, scale);
            ASSERT_EQ(thumb.size(), QSize(8, 16) * scale) << "slot " << slot;
            // Black is the key: the corner at the arrow's far end (row 0 for ArrowUp, the last row
            // for ArrowDown) must be black, and the middle pixel, (8,16) at scale 2, must not.
            EXPECT_EQ(qRgb(0, 0, 0), thumb.pixel(0, slot == ArrowDown ? thumb.height() - 1 : 0));
            EXPECT_NE(qRgb(0, 0, 0), thumb.pixel(4 * scale, 8 * scale));
        }
    }
}

} // namespace
} // namespace bexlan
