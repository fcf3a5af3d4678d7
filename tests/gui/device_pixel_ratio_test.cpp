// Frames composed at a device pixel ratio: every window and the menus are drawn at the ratio
// (their texts and shapes finer), not a 1x frame blown up; a screenshot at a scale has the
// scale's pixels.
#include "gui/bexlan_app.h"
#include "gui/choice_window.h"
#include "gui/macro_window.h"
#include "gui/popup_menu.h"
#include "gui/prompts.h"
#include "gui/region_drawing.h"
#include "gui/single_key_window.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <vector>

namespace bexlan {
namespace {

testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Two of these ratios, 2 and 3, are whole numbers, and only they also get the block test in
// expectDrawnAtTheRatio.
constexpr double kRatios[] = {1.25, 1.5, 2, 3};

double luma(QRgb c)
{
    // Gives one brightness value per pixel from weighted red, green and blue, with green weighted
    // most. Edge steps are measured on this value, not on each channel.
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

QRect inPixels(const QRect& rect, double ratio, QSize bounds)
{
    // Keeps only the device pixels that lie wholly inside the rect. The left and top edges round
    // up, and each far edge ends one pixel before (edge + 1) × ratio. Example: left 3, right 9 at
    // ratio 1.5 gives pixels ceil(4.5) = 5 through 10 × 1.5 − 1 = 14.
    const QRect scaled(QPoint(static_cast<int>(std::ceil(rect.left() * ratio)),
                              static_cast<int>(std::ceil(rect.top() * ratio))),
                       QPoint(static_cast<int>((rect.right() + 1) * ratio) - 1,
                              static_cast<int>((rect.bottom() + 1) * ratio) - 1));
    // Clipping to the frame keeps later reads of pixel(x, y) inside the image.
    return scaled.intersected(QRect(QPoint(0, 0), bounds));
}

// The mean squared luma step between neighbours over the areas, per window pixel: texts drawn
// at the ratio have steep edges, a 1x frame enlarged smoothly has soft ones.
double edgeEnergy(const QImage& frame, const std::vector<QRect>& areas, double ratio)
{
    double sum = 0;
    double windowPixels = 0;
    for (const QRect& area : areas) {
        const QRect pixels = inPixels(area, ratio, frame.size());
        // Both loops stop one short of bottom and right, so the x + 1 and y + 1 neighbours stay
        // inside the clipped rect.
        for (int y = pixels.top(); y < pixels.bottom(); ++y) {
            for (int x = pixels.left(); x < pixels.right(); ++x) {
                const double here = luma(frame.pixel(x, y));
                const double dx = luma(frame.pixel(x + 1, y)) - here;
                const double dy = luma(frame.pixel(x, y + 1)) - here;
                sum += dx * dx + dy * dy;
            }
        }
        // The divisor counts window units, not device pixels. Both frames compared at one ratio
        // share the same areas and divisor, so the ratio cancels out of the comparison.
        windowPixels += area.width() * area.height();
    }
    return sum / windowPixels;
}

// The share of uniform n x n blocks (all pixels equal) among those over the areas whose pixel
// of the 1x frame `one` is an edge (differs from a neighbour): 1 for a frame that is the 1x
// frame enlarged n times pixel by pixel, low for one whose edges are drawn at n times the
// detail.
double uniformEdgeBlockShare(const QImage& frame, const QImage& one,
                             const std::vector<QRect>& areas, int n)
{
    int blocks = 0;
    int uniform = 0;
    for (const QRect& area : areas) {
        // The area's outer row and column are skipped, so all four neighbours read from `one` are
        // defined.
        for (int y = area.top() + 1; y < area.bottom(); ++y) {
            for (int x = area.left() + 1; x < area.right(); ++x) {
                // Skips pixels whose right or bottom neighbour would fall outside the 1x frame.
                if (x + 1 >= one.width() || y + 1 >= one.height())
                    continue;
                const QRgb c = one.pixel(x, y);
                // Pixels equal to all four neighbours are not edges, so they are left out of the
                // count.
                if (c == one.pixel(x - 1, y) && c == one.pixel(x + 1, y) &&
                    c == one.pixel(x, y - 1) && c == one.pixel(x, y + 1))
                    continue;
                bool same = true;
                for (int dy = 0; dy < n && same; ++dy) {
                    for (int dx = 0; dx < n && same; ++dx)
                        same = frame.pixel(x * n + dx, y * n + dy) == frame.pixel(x * n, y * n);
                }
                ++blocks;
                uniform += same;
            }
        }
    }
    // With no edge pixels at all, the result is 1, the same as a plainly enlarged frame, so such
    // areas cannot pass the "below 0.6" check.
    return blocks == 0 ? 1 : static_cast<double>(uniform) / blocks;
}

QImage enlarged(const QImage& frame, QSize size, Qt::TransformationMode mode)
{
    // The result is converted to RGB32 so its pixels compare in the same format as the frames
    // drawn at the ratio.
    return frame.scaled(size, Qt::IgnoreAspectRatio, mode).convertToFormat(QImage::Format_RGB32);
}

// A picture at 1 and at `ratio`, and where its texts lie.
struct Drawn {
    std::function<QImage(double)> draw;
    std::vector<QRect> texts;
};

void expectDrawnAtTheRatio(const Drawn& drawn, QSize windowSize)
{
    ASSERT_FALSE(drawn.texts.empty());
    // The 1x picture must have exactly the window's size. It is the base that both the smooth and
    // the pixel-by-pixel enlargements start from.
    const QImage one = drawn.draw(1).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(one.size(), windowSize);
    for (const double ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QImage frame = drawn.draw(ratio).convertToFormat(QImage::Format_RGB32);
        // The expected pixel size is rounded to the nearest whole number. Example: 800 × 600 at
        // 1.25 gives 1000 × 750.
        const QSize pixels(static_cast<int>(std::lround(windowSize.width() * ratio)),
                           static_cast<int>(std::lround(windowSize.height() * ratio)));
        ASSERT_EQ(frame.size(), pixels);
        EXPECT_DOUBLE_EQ(frame.devicePixelRatio(), ratio);

        // Sharper than the 1x frame enlarged smoothly, as a compositor would.
        const double own = edgeEnergy(frame, drawn.texts, ratio);
        const double soft =
            edgeEnergy(enlarged(one, pixels, Qt::SmoothTransformation), drawn.texts, ratio);
        // The factor 1.15 needs the real frame to have over 15% more edge energy than the smooth
        // enlargement. A frame that only matches the blur fails.
        EXPECT_GT(own, 1.15 * soft) << "no sharper than the 1x frame enlarged";
        // And not the 1x frame enlarged pixel by pixel.
        if (ratio == std::floor(ratio)) {
            const int n = static_cast<int>(ratio);
            const double blocky = uniformEdgeBlockShare(
                enlarged(one, pixels, Qt::FastTransformation), one, drawn.texts, n);
            const double shared = uniformEdgeBlockShare(frame, one, drawn.texts, n);
            // A nearest-neighbour enlargement by a whole number n makes every block uniform.
            // Expecting exactly 1 here shows that the block measure itself works before it is used
            // on the real frame.
            EXPECT_DOUBLE_EQ(blocky, 1.0);
            // A frame whose texts are truly drawn at the ratio must repeat the 1x pixels in fewer
            // than 60% of its edge blocks.
            EXPECT_LT(shared, 0.6) << "the texts are the 1x frame's pixels enlarged";
        }
    }
}

std::vector<QRect> textRects(const std::vector<DrawnText>& texts)
{
    std::vector<QRect> rects;
    for (const DrawnText& text : texts) {
        // Texts that are empty or only spaces have no edges to measure, so their rects would only
        // dilute the averages.
        if (!text.text.trimmed().isEmpty())
            rects.push_back(text.rect);
    }
    return rects;
}

struct MacroWindows : testing::Test {
    // Uses the built skins and one set of fonts in an English context, shared by all three macro
    // windows of the test.
    SkinImages skins{BuiltSkinsDirectory()};
    Fonts fonts = CreateFonts();
    MacroWindowContext context{skins, fonts, Language::English};
};

TEST(DevicePixelRatioTest, MainWindowPagesAreDrawnAtTheRatio)
{
    TestWindow test;
    CBexlanDlg& window = test.start();
    test.controller().setLanguage(Language::English);
    for (const Page page : {Page::Basic, Page::Advanced}) {
        SCOPED_TRACE(page == Page::Basic ? "basic page" : "advanced page");
        test.controller().showPage(page);
        std::vector<QRect> texts;
        // Collects the text rects of regions that are on the current page and show non-blank text.
        // Regions on the other page, and image regions, would measure nothing of this page.
        for (int region = 0; region < kRegionCount; ++region) {
            const RegionDrawing drawing = DescribeRegion(test.state(), region);
            if (RegionOnPage(region, page) && drawing.content == RegionContent::Text &&
                !drawing.text.trimmed().isEmpty())
                texts.push_back(drawing.textRect);
        }
        expectDrawnAtTheRatio({[&](double ratio) { return window.composeFrame(ratio); }, texts},
                              QSize(800, 600));
    }
}

TEST_F(MacroWindows, EditorChooserAndKeyWindowAreDrawnAtTheRatio)
{
    MacroRecord record{};
    // A record with no events, so the editor opens empty.
    record.eventCount = 0;
    CMacro editor(record, context);
    expectDrawnAtTheRatio(
        {[&](double ratio) { return editor.composeFrame(ratio); }, textRects(editor.Texts())},
        editor.size());

    static const MacroLibrary library;
    CChoice chooser(library, context);
    expectDrawnAtTheRatio(
        {[&](double ratio) { return chooser.composeFrame(ratio); }, textRects(chooser.Texts())},
        chooser.size());

    CSingleKey key(context);
    expectDrawnAtTheRatio(
        {[&](double ratio) { return key.composeFrame(ratio); }, textRects(key.Texts())},
        key.size());
}

TEST(DevicePixelRatioTest, MenusAreDrawnAtTheRatio)
{
    const std::unique_ptr<CMyMenu> menu = BuildFunctionMenu(Language::English, nullptr);
    // Polishing and adjustSize settle the style and layout first, so that sizeHint and
    // actionGeometry give their final values before anything is measured.
    menu->ensurePolished();
    menu->adjustSize();
    const QSize size = menu->sizeHint();
    std::vector<QRect> items;
    // The items' texts, inside their frames.
    for (QAction* action : menu->actions())
        items.push_back(menu->actionGeometry(action).adjusted(3, 3, -4, -4));
    const auto draw = [&](double ratio) {
        // The image is sized in device pixels and given the ratio, so render lays the menu out in
        // window units but draws at the ratio. The black fill means that anything the menu leaves
        // unpainted stays defined.
        QImage picture(QSize(static_cast<int>(std::lround(size.width() * ratio)),
                             static_cast<int>(std::lround(size.height() * ratio))),
                       QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::black);
        menu->resize(size);
        menu->render(&picture);
        return picture;
    };
    expectDrawnAtTheRatio({draw, items}, size);
}

TEST(DevicePixelRatioTest, ScreenshotHasTheScalesPixels)
{
    QTemporaryDir scratch;
    ScriptedPrompts prompts;
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        LaunchOptions options;
        options.mouse = MouseSource::Virtual;
        options.paths.dataDir = BuiltSkinsDirectory().parent_path();
        options.paths.userDir = ToFilesystemPath(scratch.path());
        options.screenshot = ToFilesystemPath(scratch.path()) / "shot.png";
        options.scale = scale;
        ASSERT_EQ(CBexlanApp(options, prompts).InitInstance(), 0);
        const QImage shot(FromFilesystemPath(*options.screenshot));
        // QSize times a real number rounds each side. Example: 1.5 gives 1200 × 900.
        EXPECT_EQ(shot.size(), QSize(800, 600) * scale);
        EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0) << "outside the shape";
        EXPECT_EQ(qAlpha(shot.pixel(shot.width() / 2, shot.height() / 2)), 255);
    }
    // One prompts object serves all three runs, so a single empty check covers every scale.
    EXPECT_TRUE(prompts.messages().empty());
}

} // namespace
} // namespace bexlan
