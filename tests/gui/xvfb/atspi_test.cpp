// Under a real X server (Xvfb) with a private D-Bus session and at-spi2-core: a screen reader's
// client library (pyatspi) finds the main window's drawn controls by role and name, and sees
// the focus move as Tab is pressed. The program re-runs itself under `xvfb-run -a`, and skips
// when the accessibility bus, pyatspi, dbus-daemon or xdotool is missing.
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace bexlan {
namespace {

constexpr int kSkipped = 77;
const char* const kSystemPython = "/usr/bin/python3";
const char* const kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr int kTabs = 8;

// The client: lists the dialog's children as [role, name, focused], then presses Tab through
// xdotool and notes the name of the focused child after each press.
const char* const kClient = R"(
import json, subprocess, sys, time
import pyatspi

app_name, window, tabs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def dialog():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == app_name:
            for child in app:
                if child is not None and child.getRoleName() == "dialog":
                    return child
    return None

frame = None
for _ in range(200):
    frame = dialog()
    if frame is not None:
        break
    time.sleep(0.05)
if frame is None:
    print(json.dumps({"error": "no dialog of " + app_name}))
    sys.exit(1)

def focused():
    for child in frame:
        if child is not None and child.getState().contains(pyatspi.STATE_FOCUSED):
            return child.name
    return ""

controls = [[c.getRoleName(), c.name] for c in frame if c is not None]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
time.sleep(0.3)
trail = []
for _ in range(tabs):
    subprocess.run(["xdotool", "key", "Tab"], check=False)
    name = ""
    for _ in range(40):
        time.sleep(0.05)
        name = focused()
        if not trail or name != trail[-1]:
            break
    trail.append(name)
print(json.dumps({"controls": controls, "trail": trail}))
)";

// The reason the test cannot run here, or empty. Checked before the application exists.
std::string missingAccessibility()
{
    if (access(kBusLauncher, X_OK) != 0)
        return "at-spi2-core (the accessibility bus) is not installed";
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
        return "dbus-daemon is not installed";
    if (std::system("/usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1") != 0)
        return "python3-pyatspi is not installed";
    return {};
}

// A D-Bus session of the test's own, for as long as the program runs: the accessibility bus
// is started from it on demand.
class SessionBus {
public:
    bool start()
    {
        FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (daemon == nullptr)
            return false;
        char address[1024] = {};
        char pid[64] = {};
        const bool read = std::fgets(address, sizeof address, daemon) != nullptr &&
                          std::fgets(pid, sizeof pid, daemon) != nullptr;
        pclose(daemon);
        if (!read)
            return false;
        m_pid = std::atoi(pid);
        std::string bus(address);
        while (!bus.empty() && (bus.back() == '\n' || bus.back() == ' '))
            bus.pop_back();
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
        return m_pid > 0 && !bus.empty();
    }
    ~SessionBus()
    {
        // The accessibility bus it started ends with it.
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }

private:
    int m_pid = 0;
};

TEST(AtSpiTest, AClientSeesTheNamedControlsAndFollowsTheFocus)
{
    TestWindow test;
    CBexlanDlg& window = test.start();
    test.controller().setLanguage(Language::English);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("client.py"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kClient);
    file.close();

    // The client asks the window over D-Bus, which this thread answers: wait in the event loop.
    QProcess client;
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(QString::fromLatin1(kSystemPython),
                 {script, QCoreApplication::applicationName(), QString::number(window.winId()),
                  QString::number(kTabs)});
    ASSERT_TRUE(client.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 60000))
        << "the client did not finish";
    const QByteArray output = client.readAllStandardOutput();
    ASSERT_EQ(client.exitCode(), 0)
        << output.toStdString() << client.readAllStandardError().toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(output).object();

    QStringList seen;
    for (const QJsonValue& control : answer.value(QStringLiteral("controls")).toArray()) {
        const QJsonArray pair = control.toArray();
        seen << pair.at(0).toString() + QLatin1Char('|') + pair.at(1).toString();
    }
    for (const char* expected :
         {"combo box|Button 4: Back", "radio button|Colorful", "check box|Breathing", "slider|DPI",
          "spin button|Light 1 level", "page tab|Advanced Settings", "push button|Apply",
          "combo box|English", "label|Mouse connected"}) {
        EXPECT_TRUE(seen.contains(QString::fromUtf8(expected)))
            << expected << " not among " << seen.join(QStringLiteral(", ")).toStdString();
    }

    QStringList trail;
    for (const QJsonValue& name : answer.value(QStringLiteral("trail")).toArray())
        trail << name.toString();
    EXPECT_EQ(
        trail,
        (QStringList{QStringLiteral("English"), QStringLiteral("Minimise"), QStringLiteral("Close"),
                     QStringLiteral("Basic Settings"), QStringLiteral("Advanced Settings"),
                     QStringLiteral("Button 2: Right Button"),
                     QStringLiteral("Button 3: Middle Button"), QStringLiteral("Button 4: Back")}));
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (std::getenv("BEXLAN_UNDER_XVFB") == nullptr) {
        const std::string missing = bexlan::missingAccessibility();
        if (!missing.empty()) {
            std::printf("SKIPPED: %s (scripts/install-deps installs it)\n", missing.c_str());
            return bexlan::kSkipped;
        }
    }
    if (const std::optional<int> exitStatus = bexlan::RerunUnderXvfb(argc, argv))
        return *exitStatus;
    // Before the application starts, so that Qt's bridge finds the bus and stays on.
    bexlan::SessionBus bus;
    if (!bus.start()) {
        std::printf("FAILED: no D-Bus session could be started\n");
        return 1;
    }
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    setenv("NO_AT_BRIDGE", "0", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::QtEnvironment);
    return RUN_ALL_TESTS();
}
