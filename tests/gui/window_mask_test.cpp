// Shapes from mask pictures, the overlay laid over frames, the cut-out of screenshots, the
// placement of shaped windows, and how skin pictures are found and decoded.
#include "gui/drawing.h"
#include "gui/prompts.h"
#include "gui/skin_images.h"
#include "gui/window_mask.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <fstream>

namespace bexlan {
namespace {

// AddGlobalTestEnvironment takes ownership of the environment. Binding its result to a
// namespace-scope constant makes the registration happen during static initialisation, before any
// test runs.
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// The three colours differ from one another, so each pixel read back tells whether it came from
// the outside, the inside or the outline.
const QRgb kOutside = qRgb(255, 0, 255);
const QRgb kInside = qRgb(255, 255, 255);
const QRgb kOutline = qRgb(40, 50, 60);

// 120 x 80: outside colour around a rounded shape, a one-pixel outline, the inside colour
// at (50,50).
QImage sampleMask()
{
    // drawRect with the default one-pixel pen paints its outline from x 10 to 110 and from y 5 to
    // 75. That is 101 by 71 pixels, one more than the rectangle's stated size in each direction,
    // and it is the bounding rectangle expected below.
    QImage mask(120, 80, QImage::Format_RGB32);
    mask.fill(kOutside);
    QPainter painter(&mask);
    painter.setPen(QColor(kOutline));
    painter.setBrush(QColor(kInside));
    painter.drawRect(10, 5, 100, 70);
    return mask;
}

TEST(WindowMaskTest, ShapeIsEveryPixelThatIsNotTheOutsideColour)
{
    const WindowMask mask(sampleMask());
    EXPECT_EQ(mask.outsideColour(), kOutside);
    EXPECT_EQ(mask.insideColour(), kInside);
    EXPECT_EQ(mask.shape().boundingRect(), QRect(10, 5, 101, 71));
    EXPECT_TRUE(mask.shape().contains(QPoint(10, 5))) << "the outline belongs to the shape";
    EXPECT_TRUE(mask.shape().contains(QPoint(60, 40)));
    EXPECT_FALSE(mask.shape().contains(QPoint(9, 40)));
    EXPECT_FALSE(mask.shape().contains(QPoint(111, 40)));
}

// The frame starts as all (1,2,3), and its copy is passed in as well. After composing, the outside
// and outline pixels carry the mask's own colours, while the inside keeps the frame's colour.
TEST(WindowMaskTest, OverlayPaintsAllButTheInside)
{
    const WindowMask mask(sampleMask());
    QImage frame(mask.size(), QImage::Format_RGB32);
    frame.fill(qRgb(1, 2, 3));
    ComposeFrame(frame, frame.copy(), mask, QFont(), nullptr);
    EXPECT_EQ(frame.pixel(0, 0), kOutside);
    EXPECT_EQ(frame.pixel(10, 40), kOutline);
    EXPECT_EQ(frame.pixel(60, 40), qRgb(1, 2, 3));
}

// With no frame given and Outside::Transparent, the frame is built by ComposeFrame. The callback
// paints the whole 120 by 80 area, so any pixel left empty was cleared by the composing itself.
TEST(WindowMaskTest, ATranslucentWindowsFrameIsClearOutsideTheShape)
{
    const WindowMask mask(sampleMask());
    QImage frame;
    ComposeFrame(
        frame, QImage(), mask, QFont(),
        [](QPainter& painter) { painter.fillRect(0, 0, 120, 80, QColor(1, 2, 3)); },
        Outside::Transparent);
    ASSERT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    // In premultiplied ARGB a fully transparent pixel is 0 in every channel, so one comparison
    // checks both colour and alpha.
    EXPECT_EQ(frame.pixel(0, 0), 0u) << "no colour, no alpha";
    EXPECT_EQ(frame.pixel(10, 40), kOutline);
    EXPECT_EQ(frame.pixel(60, 40), qRgb(1, 2, 3));
}

TEST(WindowMaskTest, AMaskOfTwiceTheDensityCutsTheSameWindow)
{
    // scaled defaults to Qt::FastTransformation (nearest pixel), so every colour stays exact. Each
    // mask pixel becomes a 2 by 2 block.
    QImage twice = sampleMask().scaled(QSize(240, 160));
    twice.setDevicePixelRatio(2);
    const WindowMask mask(twice);
    EXPECT_EQ(mask.size(), QSize(120, 80));
    // size() is in window units and pixelSize() in image pixels, which differ by the device pixel
    // ratio.
    EXPECT_EQ(mask.pixelSize(), QSize(240, 160));
    EXPECT_EQ(mask.insideColour(), kInside) << "taken at (50,50) of the window";
    EXPECT_EQ(mask.shape(), WindowMask(sampleMask()).shape());

    QImage frame;
    ComposeFrame(frame, QImage(), mask, QFont(), nullptr);
    EXPECT_EQ(frame.size(), QSize(240, 160));
    EXPECT_EQ(frame.devicePixelRatio(), 2);
    // The frame is in device pixels. Device (19,80) is window (9.5,40), which is outside. Device
    // (20,80) is window (10,40), the left outline.
    EXPECT_EQ(frame.pixel(19, 80), kOutside);
    EXPECT_EQ(frame.pixel(20, 80), kOutline);
}

TEST(WindowMaskTest, CutOutMakesTheOutsideTransparent)
{
    // The frame is filled with the outside colour everywhere, so only the mask, not the frame's
    // content, can decide which pixels turn transparent.
    const WindowMask mask(sampleMask());
    QImage frame(mask.size(), QImage::Format_RGB32);
    frame.fill(kOutside);
    const QImage cut = mask.cutOut(frame);
    EXPECT_EQ(qAlpha(cut.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(cut.pixel(10, 40)), 255);
    // An element painted in the outside colour inside the shape stays: the shape comes from
    // the mask, as on the desktop.
    EXPECT_EQ(cut.pixel(60, 40), kOutside);
}

// A 4 by 3 mask has no pixel at (50,50). The only inside pixel, (3,2), is also the corner nearest
// to that point.
TEST(WindowMaskTest, TinyMaskTakesItsInsideColourFromTheNearestPixel)
{
    QImage tiny(4, 3, QImage::Format_RGB32);
    tiny.fill(kOutside);
    tiny.setPixel(3, 2, kInside);
    const WindowMask mask(tiny);
    EXPECT_EQ(mask.insideColour(), kInside);
}

TEST(ShapeFromMaskTest, CentresOnTheScreenEvenWhenLargerThanIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The second size exceeds the screen by 201 by 101. With the screen at x 0, the left edge
    // becomes (0 + w - (w + 201)) / 2 = -201 / 2 = -100, because integer division truncates toward
    // zero.
    for (QSize size : {QSize(120, 80), screen.size() + QSize(201, 101)}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(kInside);
        // One outside-coloured pixel at the corner and the rest inside, so the placed window has
        // the picture's full size.
        picture.setPixel(0, 0, kOutside);
        QWidget window;
        const QRect placed = ShapeFromMask(window, WindowMask(picture));
        const QRect expected((screen.x() + screen.width() - size.width()) / 2,
                             (screen.y() + screen.height() - size.height()) / 2, size.width(),
                             size.height());
        EXPECT_EQ(placed, expected);
        EXPECT_EQ(window.pos(), expected.topLeft());
        EXPECT_EQ(window.size(), size);
    }
}

TEST(KeyedImageTest, ScalesByNearestPixelAndDropsTheKey)
{
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(qRgb(0, 0, 0));
    source.setPixel(1, 1, qRgb(200, 10, 10));
    // Scaling 2 by 2 to 8 by 16 turns each source pixel into a 4 by 8 block. Pixel (7,15)
    // therefore comes from source (1,1), and the black key becomes alpha 0.
    const QImage keyed = KeyedImage(source, QSize(8, 16), qRgb(0, 0, 0));
    ASSERT_EQ(keyed.size(), QSize(8, 16));
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(keyed.pixel(7, 15), qRgb(200, 10, 10));
    EXPECT_TRUE(KeyedImage(QImage(), QSize(8, 16), 0).isNull());
}

TEST(SkinImagesTest, MissingAndUndecodableFiles)
{
    QTemporaryDir folder;
    const std::filesystem::path dir = ToFilesystemPath(folder.path());
    SkinImages empty(dir);
    // In an empty folder every file is missing, and the first slot, 0, is reported.
    EXPECT_EQ(empty.firstMissing(), 0);

    for (std::string_view name : SkinFileNames) {
        std::filesystem::copy_file(BuiltSkinsDirectory() / name, dir / name);
    }
    // The file exists but holds text. It does not count as missing, yet it decodes to a null image
    // and gives no mask.
    std::ofstream(dir / "macro_normal.jpg", std::ios::trunc) << "garbage";
    SkinImages skins(dir);
    EXPECT_EQ(skins.firstMissing(), std::nullopt);
    EXPECT_TRUE(skins.image(MacroNormal).isNull());
    EXPECT_EQ(skins.mask(MacroNormal), nullptr);
    // Slots below 0 or at kSkinSlotCount and above give a null image rather than indexing past the
    // table.
    EXPECT_TRUE(skins.image(-1).isNull());
    EXPECT_TRUE(skins.image(kSkinSlotCount).isNull());

    const QImage& mask = skins.image(MainMask);
    EXPECT_EQ(mask.format(), QImage::Format_RGB32);
    // Equal addresses show that the same stored image is returned, not a fresh decode.
    EXPECT_EQ(&skins.image(MainMask), &mask) << "decoded once and kept";
    ASSERT_NE(skins.mask(MainMask), nullptr);
    EXPECT_EQ(skins.mask(MainMask), skins.mask(MainMask));

    // Decoded ahead on another thread, the pictures are the same, failures included; slots
    // outside the table are ignored.
    SkinImages ahead(dir);
    ahead.Prefetch({MacroNormal, MainNormal, -1, kSkinSlotCount, MainMask});
    EXPECT_TRUE(ahead.image(MacroNormal).isNull());
    EXPECT_EQ(ahead.image(MainNormal), skins.image(MainNormal));
    ASSERT_NE(ahead.mask(MainMask), nullptr);
    EXPECT_EQ(ahead.image(MainMask), mask);
    // A slot left out of Prefetch is still decoded on first request.
    EXPECT_EQ(ahead.image(AdvancedNormal), skins.image(AdvancedNormal)) << "not fetched ahead";

    std::filesystem::remove(dir / "single_key_over.jpg");
    // A fresh SkinImages is needed each time, so that the folder is checked again after the
    // change.
    EXPECT_EQ(SkinImages(dir).firstMissing(), SingleKeyOver);
    // A folder of the file's name cannot be read as a picture either.
    std::filesystem::create_directory(dir / "single_key_over.jpg");
    EXPECT_EQ(SkinImages(dir).firstMissing(), SingleKeyOver);
    SkinImages abandoned(dir);
    // The object is destroyed with prefetch work possibly still pending. The test only requires
    // that destruction finishes.
    abandoned.Prefetch({MainNormal, MainOver}); // going away before anyone asks
}

TEST(SkinImagesTest, EachDensityHasItsOwnPicturesOfTheWindowsSize)
{
    SkinImages skins(BuiltSkinsDirectory());
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QImage& picture = skins.image(MainNormal, ratio);
        // For example, ratio 1.25 gives qRound(1000) by qRound(750), that is 1000 by 750 pixels.
        EXPECT_EQ(picture.size(), QSize(qRound(800 * ratio), qRound(600 * ratio)));
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
        EXPECT_EQ(&skins.image(MainNormal, ratio), &picture) << "decoded once and kept";
        const WindowMask* mask = skins.mask(MainMask, ratio);
        ASSERT_NE(mask, nullptr);
        // The mask keeps the window's 800 by 600 size at every ratio; only its pixel size follows
        // the picture.
        EXPECT_EQ(mask->size(), QSize(800, 600));
        EXPECT_EQ(mask->pixelSize(), picture.size());
    }
    // Ratio 2 is the "@2x" file itself, not the scale-1 one enlarged.
    const QImage twice(FromFilesystemPath(BuiltSkinsDirectory() / "main_normal@2x.jpg"));
    // The "@2x" file is converted to RGB32 because the stored pictures are kept in that format.
    EXPECT_EQ(skins.image(MainNormal, 2), twice.convertToFormat(QImage::Format_RGB32));
}

TEST(SkinImagesTest, WithoutItsDenserFileAPictureIsTheOtherOneEnlarged)
{
    QTemporaryDir folder;
    const std::filesystem::path dir = ToFilesystemPath(folder.path());
    std::filesystem::copy_file(BuiltSkinsDirectory() / "main_normal.jpg", dir / "main_normal.jpg");
    SkinImages skins(dir);
    const QImage& picture = skins.image(MainNormal, 2);
    // With only the scale-1 file present, ratio 2 doubles 800 by 600 to 1600 by 1200.
    EXPECT_EQ(picture.size(), QSize(1600, 1200));
    EXPECT_EQ(picture.devicePixelRatio(), 2);
}

TEST(SkinImagesTest, PicturesKeptInPartsDrawAsTheWholeOnes)
{
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        // Two separate SkinImages keep separate stores, so the parts and whole paths cannot share
        // decoded pictures.
        SkinImages parts(BuiltSkinsDirectory());
        SkinImages whole(BuiltSkinsDirectory());
        // Decoded ahead, as the program does, and on first use.
        parts.Prefetch({MainOver}, ratio);
        for (const int slot : {MainOver, MainDown, MacroDown, SingleKeyDown}) {
            for (const Rect& rect : SkinPictureParts(slot)) {
                const QRect place(rect.left, rect.top, rect.width(), rect.height());
                // Both canvases start black at the window's pixel size for the ratio, for example
                // 1200 by 900 at 1.5. Any pixel a part leaves unpainted therefore matches on both
                // sides.
                QImage a(QSize(qRound(800 * ratio), qRound(600 * ratio)), QImage::Format_RGB32);
                a.setDevicePixelRatio(ratio);
                a.fill(Qt::black);
                QImage b = a.copy();
                QPainter pa(&a);
                parts.drawPart(pa, slot, ratio, place);
                pa.end();
                QPainter pb(&b);
                DrawImagePart(pb, whole.image(slot, ratio), place);
                pb.end();
                // ASSERT stops at the first differing part, so one mismatch does not flood the
                // output.
                ASSERT_EQ(a, b) << "slot " << slot << " at " << rect.left << "," << rect.top;
            }
        }
    }
}

} // namespace
} // namespace bexlan
