// One window per user folder, and the status that names where the virtual mouse keeps its
// memory.
#include "gui/main_frame_painter.h"
#include "gui/prompts.h"
#include "gui/single_instance.h"
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "system/app_paths.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>

namespace bexlan {
namespace {

testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

TEST(SingleInstanceTest, ALaterStartAsksTheFirstToComeToTheFront)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = ToFilesystemPath(dir.path()) / "run";
    const auto instance = [&] {
        return std::make_unique<SingleInstance>(folder / "window.lock", folder / "window.socket");
    };
    auto first = instance();
    QSignalSpy asked(first.get(), &SingleInstance::activated);
    ASSERT_EQ(first->claim(), SingleInstance::Role::First);
    EXPECT_EQ(instance()->claim(), SingleInstance::Role::Second);
    EXPECT_TRUE(asked.wait(3000));

    // The first ends (or dies): the next start is the first again, over its old socket.
    first.reset();
    EXPECT_EQ(instance()->claim(), SingleInstance::Role::First);
}

// The program itself, started while a window of the same user folder is open, hands over to
// it and ends at once; a window of another user folder is no bar.
TEST(SingleInstanceTest, TheProgramStartedAgainEndsAndRaisesTheOpenWindow)
{
    QTemporaryDir user;
    QTemporaryDir other;
    const auto pathsOf = [](const QTemporaryDir& dir) {
        return AppPaths::Resolve(BEXLAN_BINARY_DIR "/bin",
                                 PathOverrides{std::nullopt, ToFilesystemPath(dir.path())},
                                 ProcessEnvironment);
    };
    SingleInstance open(pathsOf(user));
    QSignalSpy asked(&open, &SingleInstance::activated);
    ASSERT_EQ(open.claim(), SingleInstance::Role::First);
    EXPECT_EQ(SingleInstance(pathsOf(other)).claim(), SingleInstance::Role::First);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(BEXLAN_BEXLAN),
                 {QStringLiteral("--user-dir"), user.path(), QStringLiteral("--virtual-mouse")});
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second start kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(second.readAllStandardOutput().contains("already open"));
    EXPECT_TRUE(asked.count() > 0 || asked.wait(3000));
    // It opened no mouse either: nothing of the virtual mouse was made.
    EXPECT_FALSE(std::filesystem::exists(pathsOf(user).virtualMouseStateFile()));
}

TEST(SingleInstanceTest, TheVirtualMouseStatusNamesItsMemory)
{
    TestWindow named;
    named.virtualMouseState = "/home/u/.local/state/bexlan/virtual-mouse.state";
    named.start();
    const QPoint status = MouseStatusText(named.state(), CreateFonts()).rect.center();
    const QString tip = named.window().toolTipAt(status);
    EXPECT_TRUE(tip.contains(QStringLiteral("/home/u/.local/state/bexlan/virtual-mouse.state")))
        << tip.toStdString();
    EXPECT_TRUE(named.window().toolTipAt(QPoint(5, 300)).isEmpty());

    QHelpEvent help(QEvent::ToolTip, status, named.window().mapToGlobal(status));
    QApplication::sendEvent(&named.window(), &help);
    EXPECT_EQ(QToolTip::text(), tip);
    QToolTip::hideText();

    TestWindow hardware;
    hardware.start();
    EXPECT_TRUE(hardware.window().toolTipAt(status).isEmpty());
}

} // namespace
} // namespace bexlan
