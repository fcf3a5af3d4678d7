#include "support/x11_clients.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bexlan {

namespace {

constexpr int kSkipped = 77;
const char* const kUnderXvfb = "BEXLAN_UNDER_XVFB";
const QStringList kWindowManagers{QStringLiteral("icewm"), QStringLiteral("openbox")};

class ListenerWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        std::printf("key %u\n", event->nativeScanCode());
        std::fflush(stdout);
    }
};

// Prints `line` once `window` is the active window.
void sayWhenActive(QWidget& window, QByteArray line)
{
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, line] {
        if (!window.isActiveWindow())
            return;
        poll->deleteLater();
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
    });
    poll->start(10);
}

} // namespace

QString SelfPath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString MissingProgram(const QStringList& programs)
{
    for (const QString& program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program;
    }
    return {};
}

std::optional<int> RerunUnderXvfb(int argc, char** argv, const QStringList& programs)
{
    if (std::getenv(kUnderXvfb) != nullptr)
        return std::nullopt;
    const QString missing = MissingProgram(
        QStringList{QStringLiteral("xvfb-run"), QStringLiteral("Xvfb"), QStringLiteral("xdotool")} +
        programs);
    if (!missing.isEmpty()) {
        std::printf("SKIPPED: %s is not installed (scripts/install-deps installs it)\n",
                    qPrintable(missing));
        return kSkipped;
    }
    // A private server, so the test neither depends on nor disturbs a desktop.
    setenv(kUnderXvfb, "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string self = SelfPath().toStdString();
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                            const_cast<char*>("-s"), const_cast<char*>("-screen 0 1024x768x24"),
                            const_cast<char*>(self.c_str())};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return 1;
}

QString InstalledWindowManager()
{
    for (const QString& manager : kWindowManagers) {
        if (MissingProgram({manager}).isEmpty())
            return manager;
    }
    return {};
}

WindowManager::WindowManager(const QString& program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, {});
}

WindowManager::~WindowManager()
{
    m_process.terminate();
    if (!m_process.waitForFinished(kX11WaitMs))
        m_process.kill();
}

bool WindowManager::waitUntilManaging()
{
    return QTest::qWaitFor(
        [&] {
            return m_process.state() == QProcess::Running &&
                   Xdotool({QStringLiteral("get_num_desktops")});
        },
        kX11WaitMs);
}

QString WindowManager::output()
{
    return QString::fromUtf8(m_process.readAll());
}

bool Xdotool(const QStringList& arguments, QString* output)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kX11WaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output != nullptr)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

int RunKeyListener(int argc, char** argv)
{
    QApplication app(argc, argv);
    ListenerWindow window;
    window.setGeometry(0, 0, 900, 700);
    window.show();
    window.activateWindow();
    sayWhenActive(window, "ready " + QByteArray::number(window.winId()) + "\n");
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        window.activateWindow();
        // Qt may still count the window active from before; the round trip makes sure the
        // server has the focus request before "focused" is said.
        QGuiApplication::sync();
        sayWhenActive(window, "focused\n");
    });
    return app.exec();
}

KeyListener::KeyListener()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kX11RoleVariable), QStringLiteral("listener"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(SelfPath(), {});
}

KeyListener::~KeyListener()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kX11WaitMs))
        m_process.kill();
}

std::optional<QString> KeyListener::waitFor(const QString& prefix)
{
    std::optional<QString> found;
    (void)QTest::qWaitFor(
        [&] {
            readLines();
            for (; m_next < m_lines.size() && !found; ++m_next) {
                if (m_lines[m_next].startsWith(prefix))
                    found = m_lines[m_next].mid(prefix.size());
            }
            return found.has_value();
        },
        kX11WaitMs);
    return found;
}

bool KeyListener::receivedKey(int keyCode)
{
    readLines();
    return m_lines.contains(QStringLiteral("key %1").arg(keyCode));
}

void KeyListener::send(const char* line)
{
    m_process.write(line);
}

void KeyListener::readLines()
{
    while (m_process.canReadLine())
        m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
}

} // namespace bexlan
