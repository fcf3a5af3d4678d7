// Under a real X server (Xvfb) and window manager (icewm): the desktop's close request for the
// main window (the WM's close, as `wmctrl -c` or Alt+F4 ask for it) asks before unsaved
// changes are lost, and closes at once when nothing would be. The program re-runs itself
// under `xvfb-run -a`, and skips when xvfb-run, icewm, wmctrl or xdotool is missing.
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace bexlan {
namespace {

constexpr int kDpiUp = 46;

// The exit status of a helper, its output dropped.
int run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(kX11WaitMs)) {
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString windowId(QWidget& window)
{
    return QStringLiteral("0x") + QString::number(window.winId(), 16);
}

// The close request the window manager sends when asked through its EWMH interface.
void wmClose(QWidget& window)
{
    run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), windowId(window)});
}

// Alt+F4 to the focused window: icewm's own close binding.
void altF4(QWidget& window)
{
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId(window),
             QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
}

class CloseRequestTest : public testing::Test {
protected:
    CBexlanDlg& open()
    {
        CBexlanDlg& window = m_test.start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kX11WaitMs));
        return window;
    }
    void changeASetting()
    {
        QTest::mouseClick(m_test.handle(), Qt::LeftButton, {}, CentreOf(kDpiUp));
        ASSERT_TRUE(m_test.controller().unsavedChanges().settings);
    }

    TestWindow m_test;
};

TEST_F(CloseRequestTest, NothingUnsavedClosesAtOnce)
{
    CBexlanDlg& window = open();
    wmClose(window);
    EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    EXPECT_TRUE(m_test.prompts().questions().empty());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(CloseRequestTest, UnsavedChangesAreKeptUnlessTheUserAgrees)
{
    CBexlanDlg& window = open();
    changeASetting();

    m_test.prompts().answerNextQuestion(false);
    wmClose(window);
    ASSERT_TRUE(WaitUntil([&] { return m_test.prompts().questions().size() == 1; }))
        << "the close request never reached the window";
    // Give a close that would wrongly go on the time to do so.
    QTest::qWait(200);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(m_test.state().settings[XDpi], DefaultSettings[XDpi] + 1);

    m_test.prompts().answerNextQuestion(true);
    altF4(window);
    EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(m_test.prompts().questions().size(), 2u);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (const std::optional<int> exitStatus =
            bexlan::RerunUnderXvfb(argc, argv, {QStringLiteral("icewm"), QStringLiteral("wmctrl")}))
        return *exitStatus;
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::QtEnvironment);
    testing::AddGlobalTestEnvironment(new bexlan::IcewmEnvironment);
    return RUN_ALL_TESTS();
}
