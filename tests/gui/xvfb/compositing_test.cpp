// Under a real X server (Xvfb): without a compositing manager the window's outside takes the
// mask's colour and the X11 shape hides it; while one runs (xcompmgr), the window is
// translucent and what lies below shows at its cut-off corners. The program re-runs itself
// under `xvfb-run -a`, and skips when xvfb-run, xdotool or xcompmgr is missing.
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <optional>

namespace bexlan {
namespace {

const QColor kBelow(40, 120, 60);

// A plain window of one colour over the whole screen, under the window tested.
std::unique_ptr<QWidget> colourBelow()
{
    auto below = std::make_unique<QWidget>();
    below->setWindowFlags(Qt::FramelessWindowHint);
    below->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, kBelow);
    below->setPalette(palette);
    below->setGeometry(QGuiApplication::primaryScreen()->geometry());
    below->show();
    (void)QTest::qWaitForWindowExposed(below.get());
    return below;
}

// The screen's pixel at a point of the window, once it shows the window's frame.
QRgb onScreen(CBexlanDlg& window, QPoint at)
{
    const QPoint global = window.mapToGlobal(at);
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), 1, 1)
        .toImage()
        .pixel(0, 0);
}

TEST(CompositingTest, WithoutACompositorTheShapeCutsTheWindow)
{
    ASSERT_FALSE(PlatformComposites());
    const std::unique_ptr<QWidget> below = colourBelow();
    TestWindow test;
    CBexlanDlg& window = test.start();
    EXPECT_EQ(window.outside(), Outside::KeyColour);
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.composeFrame().pixel(0, 0), ToQRgb(skin::kMaskOutside));
    EXPECT_TRUE(WaitUntil([&] { return onScreen(window, QPoint(0, 0)) == kBelow.rgb(); }))
        << "the shape does not cut the corner";
}

TEST(CompositingTest, UnderACompositorTheOutsideIsTransparent)
{
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted());
    ASSERT_TRUE(WaitUntil([] { return PlatformComposites(); })) << "xcompmgr does not run";

    const std::unique_ptr<QWidget> below = colourBelow();
    TestWindow test;
    CBexlanDlg& window = test.start();
    EXPECT_EQ(window.outside(), Outside::Transparent);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    const QImage frame = window.composeFrame();
    EXPECT_EQ(frame.pixel(0, 0), 0u) << "no colour, no alpha";
    EXPECT_EQ(qAlpha(frame.pixel(400, 300)), 255);
    EXPECT_TRUE(WaitUntil([&] { return onScreen(window, QPoint(0, 0)) == kBelow.rgb(); }))
        << "the corner does not show what lies below";
    EXPECT_NE(onScreen(window, QPoint(400, 300)), kBelow.rgb());

    compositor.terminate();
    compositor.waitForFinished();
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (const std::optional<int> exitStatus =
            bexlan::RerunUnderXvfb(argc, argv, {QStringLiteral("xcompmgr")}))
        return *exitStatus;
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::QtEnvironment);
    return RUN_ALL_TESTS();
}
