// Under a real X server (Xvfb) and without a D-Bus session bus: the program starts, shows its
// window and ends without leaving a bus of its own behind (D-Bus libraries start one with
// "dbus-launch --autolaunch" when asked for a session bus that is not there). The program
// re-runs itself under `xvfb-run -a`, and skips when xvfb-run, xdotool or dbus-launch is
// missing.
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <optional>

namespace bexlan {
namespace {

const char* const kMarker = "BEXLAN_BUS_TEST_MARKER";

// The processes whose environment carries `marker`, with their command lines.
QStringList processesMarked(const QByteArray& marker)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(marker))
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly))
            found << pid + QLatin1Char(' ') +
                         QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' '));
    }
    return found;
}

TEST(SessionBusTest, NoBusIsStartedAndLeftBehind)
{
    QTemporaryDir runtime;
    QTemporaryDir user;
    const QByteArray marker =
        QByteArray(kMarker) + "=" + QByteArray::number(QCoreApplication::applicationPid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QString::fromLatin1(kMarker), QString::number(QCoreApplication::applicationPid()));
    QProcess bexlan;
    bexlan.setProcessEnvironment(env);
    bexlan.setProcessChannelMode(QProcess::ForwardedChannels);
    bexlan.start(QStringLiteral(BEXLAN_BINARY_DIR "/bin/bexlan"),
                 {QStringLiteral("--virtual-mouse"), QStringLiteral("--user-dir"), user.path()});
    ASSERT_TRUE(bexlan.waitForStarted());

    bool shown = false;
    QElapsedTimer timer;
    timer.start();
    while (!shown && timer.elapsed() < kX11WaitMs && bexlan.state() == QProcess::Running) {
        QString windows;
        shown = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(bexlan.processId())},
                        &windows) &&
                !windows.isEmpty();
        QThread::msleep(100);
    }
    EXPECT_TRUE(shown) << "the window did not show";
    // Toolkits ask for the bus while they start; give a late one the time to show up.
    QThread::msleep(1000);
    bexlan.terminate();
    EXPECT_TRUE(bexlan.waitForFinished(kX11WaitMs));
    QThread::msleep(300);

    const QStringList left = processesMarked(marker);
    for (const QString& process : left)
        ::kill(process.section(QLatin1Char(' '), 0, 0).toInt(), SIGTERM);
    EXPECT_TRUE(left.isEmpty()) << "left running: "
                                << left.join(QStringLiteral("; ")).toStdString();
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (const std::optional<int> exitStatus =
            bexlan::RerunUnderXvfb(argc, argv, {QStringLiteral("dbus-launch")}))
        return *exitStatus;
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
