// Under a real X server (Xvfb): a click on the mask's outside colour falls through the main
// window to the window below, and a click on the shape stays with the main window. The
// program re-runs itself under `xvfb-run -a`, and skips when xvfb-run or xdotool is missing.
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace bexlan {
namespace {

// A plain window covering the screen that remembers where it was pressed.
class Below : public QWidget {
public:
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        presses.push_back(event->globalPosition().toPoint());
    }
};

void xdotoolClick(QPoint global)
{
    Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// A point of the mask's outside colour with only outside colour around it, so the click
// cannot graze the shape.
QPoint clearOutsidePoint(const QImage& mask)
{
    const QRgb outside = mask.pixel(0, 0);
    for (int y = 2; y < mask.height() - 2; ++y) {
        for (int x = 2; x < mask.width() - 2; ++x) {
            bool clear = true;
            for (int dy = -2; dy <= 2 && clear; ++dy) {
                for (int dx = -2; dx <= 2 && clear; ++dx) {
                    clear = mask.pixel(x + dx, y + dy) == outside;
                }
            }
            if (clear) {
                return QPoint(x, y);
            }
        }
    }
    return QPoint(0, 0);
}

TEST(ClickThroughTest, OutsideColourLetsClicksThroughAndTheShapeKeepsThem)
{
    Below below;
    below.setWindowFlags(Qt::FramelessWindowHint);
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below, kX11WaitMs));

    TestWindow test;
    CBexlanDlg& window = test.start();
    window.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kX11WaitMs));
    const QPoint origin = ToQRect(window.state().WindowRect).topLeft();

    const QPoint outside = clearOutsidePoint(test.skins().image(MainMask));
    ASSERT_NE(outside, QPoint(0, 0)) << "the mask has no clear outside area";
    xdotoolClick(origin + outside);
    EXPECT_TRUE(WaitUntil([&] { return !below.presses.empty(); }))
        << "the click on the outside colour did not reach the window below";
    if (!below.presses.empty()) {
        EXPECT_EQ(below.presses.back(), origin + outside);
    }

    below.presses.clear();
    xdotoolClick(origin + CentreOf(Rate250Hz));
    EXPECT_TRUE(WaitUntil([&] { return window.state().LastClickedRegion == 21; }))
        << "the click on the shape did not reach the main window";
    EXPECT_TRUE(below.presses.empty());
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (const std::optional<int> exitStatus = bexlan::RerunUnderXvfb(argc, argv))
        return *exitStatus;
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::QtEnvironment);
    return RUN_ALL_TESTS();
}
