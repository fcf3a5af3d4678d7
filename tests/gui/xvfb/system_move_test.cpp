// Under a real X server (Xvfb): a drag on the main window's background asks the window manager
// to move the window, which then follows the pointer while the window itself does nothing; with
// no window manager to ask, the window follows the pointer itself. The program re-runs itself
// under `xvfb-run -a`, and skips when xvfb-run, xdotool or icewm is missing.
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QTest>

#include <optional>

namespace bexlan {
namespace {

// A point of the window's background: inside its shape, on no region, with room around it.
std::optional<QPoint> backgroundPoint(TestWindow& test)
{
    const WindowMask* mask = test.skins().mask(MainMask);
    if (mask == nullptr)
        return std::nullopt;
    const QRegion shape = mask->shape();
    for (int y = 20; y < 200; y += 4) {
        for (int x = 200; x < 600; x += 4) {
            bool clear = true;
            for (const QPoint d : {QPoint(0, 0), QPoint(-3, -3), QPoint(3, 3)}) {
                const QPoint p = QPoint(x, y) + d;
                clear = clear && shape.contains(p) &&
                        HitTest(test.state().CurrentPage, p.x(), p.y()) == kNoRegion;
            }
            if (clear)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

QString number(int value)
{
    return QString::number(value);
}

struct Drag {
    bool selfDragging = false; // whether the window followed the pointer on its own
    QPoint moved;              // how far the window went
};

// Presses on `from`, moves the pointer by `by` in steps, releases.
Drag dragWindow(TestWindow& test, QPoint from, QPoint by)
{
    CBexlanDlg& window = test.window();
    const QPoint before = window.pos();
    const QPoint start = window.mapToGlobal(from);
    Xdotool({QStringLiteral("mousemove"), number(start.x()), number(start.y())});
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // The window manager takes the pointer from where it is when the move starts.
    QTest::qWait(200);
    Drag drag;
    for (int step = 1; step <= 8; ++step) {
        const QPoint to = start + by * step / 8;
        Xdotool({QStringLiteral("mousemove"), number(to.x()), number(to.y())});
        QTest::qWait(30);
        drag.selfDragging = drag.selfDragging || window.state().Dragging == DragState::Dragging;
    }
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    (void)WaitUntil([&] { return window.pos() - before == by; });
    drag.moved = window.pos() - before;
    return drag;
}

// First, while no window manager has ever run on the display: one that ran leaves what it
// supports on the root window, and Qt takes that for an answer.
TEST(SystemMoveTest, WithoutAWindowManagerTheWindowFollowsThePointerItself)
{
    TestWindow test;
    CBexlanDlg& window = test.start();
    const std::optional<QPoint> from = backgroundPoint(test);
    ASSERT_TRUE(from) << "no background point";

    const Drag drag = dragWindow(test, *from, QPoint(-50, 30));
    EXPECT_TRUE(drag.selfDragging);
    EXPECT_EQ(drag.moved, QPoint(-50, 30));
    EXPECT_TRUE(WaitUntil([&] { return window.state().Dragging == DragState::Idle; }))
        << "the release does not end the drag";
}

TEST(SystemMoveTest, TheWindowManagerMovesTheWindowWhenAsked)
{
    WindowManager manager(InstalledWindowManager());
    ASSERT_TRUE(manager.waitUntilManaging()) << manager.output().toStdString();
    TestWindow test;
    CBexlanDlg& window = test.start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const std::optional<QPoint> from = backgroundPoint(test);
    ASSERT_TRUE(from) << "no background point";

    const Drag drag = dragWindow(test, *from, QPoint(60, 40));
    EXPECT_FALSE(drag.selfDragging) << "the window moved itself instead of asking";
    EXPECT_EQ(drag.moved, QPoint(60, 40));
    EXPECT_EQ(ToQRect(window.state().WindowRect).topLeft(), window.pos())
        << "the window's own record of where it is";
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (const std::optional<int> exitStatus =
            bexlan::RerunUnderXvfb(argc, argv, {QStringLiteral("icewm")}))
        return *exitStatus;
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::QtEnvironment);
    return RUN_ALL_TESTS();
}
