// Under a real X server (Xvfb) and window manager (icewm): the desktop's close request for the
// main window (the WM's close, as `wmctrl -c` or Alt+F4 ask for it) asks before unsaved
// changes are lost, and closes at once when nothing would be. The program re-runs itself
// under `xvfb-run -a`, and skips when xvfb-run, icewm, wmctrl or xdotool is missing.
#include "support/qt_environment.h"
#include "support/test_window.h"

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

constexpr int kSkipped = 77;
const char* const kUnderXvfb = "BEXLAN_UNDER_XVFB";
constexpr int kDpiUp = 46;

bool onPath(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// The exit status of a helper, its output dropped.
int run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished()) {
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// icewm on the test's display, for as long as the test program runs.
class WindowManager : public testing::Environment {
public:
    void SetUp() override
    {
        m_wm = std::make_unique<QProcess>();
        m_wm->setProgram(QStringLiteral("icewm"));
        m_wm->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Whatever icewm keeps of its own stays in a scratch home.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        m_wm->setProcessEnvironment(environment);
        m_wm->start();
        ASSERT_TRUE(m_wm->waitForStarted()) << "icewm did not start";
        // `wmctrl -m` names the window manager once it manages the screen.
        const bool ready =
            WaitUntil([] { return run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}) == 0; });
        ASSERT_TRUE(ready) << "icewm did not take the screen";
    }
    void TearDown() override
    {
        m_wm->terminate();
        m_wm->waitForFinished();
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_wm;
};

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
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId(window),
         QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
}

class CloseRequestTest : public testing::Test {
protected:
    CBexlanDlg& open()
    {
        CBexlanDlg& window = m_test.start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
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
    if (std::getenv(bexlan::kUnderXvfb) == nullptr) {
        for (const char* program : {"xvfb-run", "icewm", "wmctrl", "xdotool"}) {
            if (!bexlan::onPath(program)) {
                std::printf("SKIPPED: %s is needed for this test (scripts/install-deps brings "
                            "xvfb, xauth, icewm, wmctrl and xdotool)\n",
                            program);
                return bexlan::kSkipped;
            }
        }
        setenv(bexlan::kUnderXvfb, "1", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1024x768x24")};
        std::string self = "/proc/self/exe";
        std::vector<char> resolved(4096);
        const ssize_t length = readlink(self.c_str(), resolved.data(), resolved.size() - 1);
        if (length > 0) {
            self.assign(resolved.data(), static_cast<size_t>(length));
        }
        args.push_back(self.data());
        for (int i = 1; i < argc; ++i) {
            args.push_back(argv[i]);
        }
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::QtEnvironment);
    testing::AddGlobalTestEnvironment(new bexlan::WindowManager);
    return RUN_ALL_TESTS();
}
