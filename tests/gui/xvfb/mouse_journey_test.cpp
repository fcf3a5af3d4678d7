// The program itself under a real X server (Xvfb) and window manager (icewm), on the virtual
// mouse's state file, driven as a user drives it: a mouse that could not be read is not
// replaced by an Apply whose question got Enter or Escape; "Factory Configuration" asks
// first, keeps a copy of the mouse and only then writes it; a second start hands over to the
// open window. Every outcome is checked on the state file the program leaves. Skips when
// Xvfb, xdotool, icewm or wmctrl is missing.
#include "core/button_functions.h"
#include "device/backup_store.h"
#include "device/virtual_mouse.h"
#include "device/virtual_mouse_state.h"
#include "dispatch/region_table.h"
#include "formats/device_reports.h"
#include "support/users_mouse.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace bexlan {
namespace {

const QString kMainTitle = QStringLiteral("ZERU Gaming Mouse Driver");

// Polls until `done`; false when the limit passed first.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kX11WaitMs) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// The visible windows whose title is exactly `title`.
QStringList windowsTitled(const QString& title)
{
    QString found;
    if (!Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')},
                 &found) ||
        found.isEmpty()) {
        return {};
    }
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The one visible window titled `title`, once there is one.
QString waitForWindow(const QString& title)
{
    QStringList found;
    waitFor([&] {
        found = windowsTitled(title);
        return !found.isEmpty();
    });
    return found.isEmpty() ? QString() : found.first();
}

bool waitUntilGone(const QString& title)
{
    return waitFor([&] { return windowsTitled(title).isEmpty(); });
}

// Keys typed into `window`, as the user types them once it has the focus.
void typeInto(const QString& window, const QStringList& keys)
{
    QStringList arguments{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                          QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
    Xdotool(arguments + keys);
}

// A left click on the centre of one of the main window's regions.
void clickRegion(const QString& window, int region)
{
    const Rect rect = RegionRect(region);
    // No --sync: a pointer already at the point never "moves", and the wait would not end.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
             QString::number((rect.left + rect.right) / 2),
             QString::number((rect.top + rect.bottom) / 2), QStringLiteral("click"),
             QStringLiteral("1")});
}

// The close request the window manager sends, as its close button does.
void requestClose(const QString& window)
{
    QProcess wmctrl;
    wmctrl.start(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window});
    wmctrl.waitForFinished(kX11WaitMs);
}

class MouseJourneyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid() && m_user.isValid() && m_runtime.isValid());
        m_state = std::filesystem::path(m_user.path().toStdString()) / "mouse.state";
    }
    void TearDown() override
    {
        for (const std::unique_ptr<QProcess>& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kX11WaitMs);
            }
        }
    }

    void writeState(const VirtualMouseMemory& memory, const VirtualMouseFaults& faults = {})
    {
        std::ofstream(m_state, std::ios::binary) << FormatVirtualMouseState(memory, faults);
    }
    VirtualMouseMemory readState() const
    {
        std::ifstream in(m_state, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const Result<VirtualMouseState> state = ParseVirtualMouseState(bytes);
        EXPECT_TRUE(state) << state.message();
        return state ? state->memory : VirtualMouseMemory{};
    }

    // `bexlan` on the state file and the test's user folder, in English, away from the
    // desktop's own settings (no session bus: pointer settings stay in the user folder).
    QProcess& startBexlan()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(BEXLAN_BINARY_DIR "/bin/bexlan"),
                       {QStringLiteral("--virtual-mouse=") + QString::fromStdString(m_state),
                        QStringLiteral("--user-dir"), m_user.path(), QStringLiteral("--lang"),
                        QStringLiteral("en")});
        EXPECT_TRUE(process->waitForStarted(kX11WaitMs));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // The backups the program kept in the user folder, wherever it keeps them.
    std::vector<std::filesystem::path> backups() const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(m_user.path().toStdString()))) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("reports-") && name.ends_with(".bin")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Closes the window through the window manager; the question about the unsaved change
    // gets the answer that closes. Ends the test's view of the program.
    void closeDiscarding(QProcess& bexlan, const QString& window)
    {
        requestClose(window);
        if (const QString asked = waitForWindow(QStringLiteral("Unsaved changes"));
            !asked.isEmpty()) {
            typeInto(asked, {QStringLiteral("Tab"), QStringLiteral("space")});
        }
        EXPECT_TRUE(bexlan.waitForFinished(kX11WaitMs));
    }

    QTemporaryDir m_home;
    QTemporaryDir m_user;
    QTemporaryDir m_runtime;
    std::filesystem::path m_state;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(MouseJourneyTest, AnUnreadMouseSurvivesAChangeAndApply)
{
    const VirtualMouseMemory users = UsersMouseMemory();
    VirtualMouseFaults faults;
    faults.failedGets[kButtonMapReportId] = kAlwaysFaults;
    writeState(users, faults);
    startBexlan();

    // The failure is told with the window there, not in a bare box before it.
    const QString failure = waitForWindow(QStringLiteral("Failed"));
    ASSERT_FALSE(failure.isEmpty()) << "no message about the failed read";
    const QStringList shown = windowsTitled(kMainTitle);
    ASSERT_EQ(shown.size(), 1) << "the message came before the window";
    const QString window = shown.first();
    typeInto(failure, {QStringLiteral("Return")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Failed")));

    clickRegion(window, XDpiUp);
    clickRegion(window, ApplyButton);
    const QString question = waitForWindow(QStringLiteral("Replace the mouse's settings"));
    ASSERT_FALSE(question.isEmpty()) << "Apply did not ask before replacing the unread mouse";
    typeInto(question, {QStringLiteral("Return")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Replace the mouse's settings")));

    // OK asks too, and Escape leaves the window open with the mouse as it was.
    clickRegion(window, OkButton);
    const QString again = waitForWindow(QStringLiteral("Replace the mouse's settings"));
    ASSERT_FALSE(again.isEmpty());
    typeInto(again, {QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Replace the mouse's settings")));
    EXPECT_FALSE(windowsTitled(kMainTitle).isEmpty());

    closeDiscarding(*m_processes.back(), window);
    const VirtualMouseMemory after = readState();
    EXPECT_EQ(after.settings, users.settings);
    EXPECT_EQ(after.buttonMap, users.buttonMap);
}

TEST_F(MouseJourneyTest, FactoryConfigurationAsksKeepsACopyThenWrites)
{
    const VirtualMouseMemory users = UsersMouseMemory();
    writeState(users);
    QProcess& bexlan = startBexlan();
    const QString window = waitForWindow(kMainTitle);
    ASSERT_FALSE(window.isEmpty());

    clickRegion(window, FactoryButton);
    const QString question = waitForWindow(QStringLiteral("Factory settings"));
    ASSERT_FALSE(question.isEmpty()) << "the factory settings did not ask first";
    typeInto(question, {QStringLiteral("Return")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Factory settings")));
    const std::size_t keptBefore = backups().size();

    clickRegion(window, FactoryButton);
    const QString agreed = waitForWindow(QStringLiteral("Factory settings"));
    ASSERT_FALSE(agreed.isEmpty());
    typeInto(agreed, {QStringLiteral("Tab"), QStringLiteral("space")});
    const QString done = waitForWindow(QStringLiteral("Done"));
    ASSERT_FALSE(done.isEmpty()) << "no word on how the factory settings went";

    // Enter on the first question changed nothing: exactly one copy was kept, of the user's
    // configuration, before the factory settings went in.
    const std::vector<std::filesystem::path> kept = backups();
    ASSERT_EQ(kept.size(), keptBefore + 1);
    bool usersKept = false;
    for (const std::filesystem::path& path : kept) {
        const Result<DeviceBackup> copy = BackupStore::load(path);
        usersKept = usersKept || (copy && copy->report4 == users.buttonMap);
    }
    EXPECT_TRUE(usersKept);
    const VirtualMouseMemory after = readState();
    EXPECT_EQ(after.settings, FactoryMemory().settings);
    EXPECT_EQ(after.buttonMap, FactoryMemory().buttonMap);

    typeInto(done, {QStringLiteral("Return")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Done")));
    // The factory's pointer settings differ from the ones the window started with, and with
    // no session bus they stay in the program's own store: said once, after the result.
    const QString notice = waitForWindow(QStringLiteral("Warning"));
    ASSERT_FALSE(notice.isEmpty()) << "the pointer settings' notice did not follow";
    typeInto(notice, {QStringLiteral("Return")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Warning")));
    requestClose(window);
    EXPECT_TRUE(bexlan.waitForFinished(kX11WaitMs)) << "nothing was left unsaved";
}

TEST_F(MouseJourneyTest, ASecondStartRaisesTheFirstWindowAndEnds)
{
    const VirtualMouseMemory users = UsersMouseMemory();
    writeState(users);
    QProcess& first = startBexlan();
    const QString window = waitForWindow(kMainTitle);
    ASSERT_FALSE(window.isEmpty());
    Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(waitUntilGone(kMainTitle));

    QProcess& second = startBexlan();
    ASSERT_TRUE(second.waitForFinished(kX11WaitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The first window is back in front, and it is the only one.
    EXPECT_EQ(waitForWindow(kMainTitle), window);
    EXPECT_TRUE(waitFor([&] {
        QString active;
        return Xdotool({QStringLiteral("getactivewindow")}, &active) &&
               active.toULongLong() == window.toULongLong();
    })) << "the first window did not come to the front";
    EXPECT_EQ(windowsTitled(kMainTitle).size(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Still the one window on the mouse: a change applied there reaches it.
    clickRegion(window, XDpiDown);
    clickRegion(window, ApplyButton);
    const QString done = waitForWindow(QStringLiteral("Done"));
    ASSERT_FALSE(done.isEmpty());
    EXPECT_EQ(readState().settings[1], users.settings[1] - 1) << "the DPI byte";
    typeInto(done, {QStringLiteral("Return")});
    ASSERT_TRUE(waitUntilGone(QStringLiteral("Done")));
    requestClose(window);
    EXPECT_TRUE(first.waitForFinished(kX11WaitMs));
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (const std::optional<int> exitStatus =
            bexlan::RerunUnderXvfb(argc, argv, {QStringLiteral("icewm"), QStringLiteral("wmctrl")}))
        return *exitStatus;
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::IcewmEnvironment);
    return RUN_ALL_TESTS();
}
