/*
 * Sets up X for the GUI tests. RerunUnderXvfb first checks the tools. It then starts a private
 * Xvfb, which reports its display over a pipe, points DISPLAY and Qt at that server, and
 * re-executes this program, returning the rerun's exit status. Inside the rerun, WindowManager and
 * KeyListener keep child processes alive for their own lifetime. KeyListener starts this program
 * again with kX11RoleVariable set to listener and reads the lines that RunKeyListener prints.
 * Xdotool and ClickAt drive the pointer through the xdotool command, and every wait is bounded by
 * kX11WaitMs.
 */
#include "support/x11_clients.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bexlan {

namespace {

// Exit status the header gives for a skipped test, returned when a needed program is not
// installed.
constexpr int kSkipped = 77;
// Set in the rerun's environment, so the second pass through RerunUnderXvfb returns nullopt
// instead of starting another server.
const char* const kUnderXvfb = "BEXLAN_UNDER_XVFB";
// InstalledWindowManager tries these in this order.
const QStringList kWindowManagers{QStringLiteral("icewm"), QStringLiteral("openbox")};

// The listener's window: each key press prints its native scan code as "key <code>", flushed at
// once so the parent's readLine sees it.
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
    // Activation can come later than show(), so a 10 ms timer polls for it. The timer is parented
    // to the window, and it schedules its own deletion on the first tick that finds the window
    // active.
    auto* poll = new QTimer(&window);
    // line is captured by value, so it outlives the caller's argument.
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, line] {
        if (!window.isActiveWindow())
            return;
        poll->deleteLater();
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
    });
    poll->start(10);
}

// Runs `args` and waits for it; its exit status, or 1 when it could not run or was killed.
// It does not outlive this process.
int RunToEnd(std::vector<char*>& args)
{
    // PR_SET_PDEATHSIG makes the child get SIGTERM if this process dies first. If execv fails, the
    // child prints why and exits 127, which the parent returns like any other status.
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execv(args[0], args.data());
        std::perror(args[0]);
        _exit(127);
    }
    int status = 0;
    // A failed fork and a failed waitpid both count as 1.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 1;
    // Death by a signal, such as a crash, also yields 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Xvfb on a display number it picks itself and writes to a pipe once it takes clients.
class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    // Only a forked server (m_pid > 0) is stopped; waitpid reaps it so no zombie is left.
    ~PrivateXServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // The display number once the server takes clients.
    std::optional<int> start()
    {
        // Xvfb's -displayfd writes the display number and a newline to the write end. The read end
        // is close-on-exec, so Xvfb inherits only the write end.
        int ready[2];
        if (pipe(ready) != 0) {
            m_failure = std::strerror(errno);
            return std::nullopt;
        }
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // Xvfb's own output goes to /dev/null so it does not mix with the test output.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            // execlp searches PATH. On failure the child exits 127 with nothing written, and the
            // read loop below then sees EOF.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(ready[1]);
        std::string line;
        pollfd waiting{ready[0], POLLIN, 0};
        char c = 0;
        // Reads one byte at a time until a newline, and stops on a poll timeout, EOF or a read
        // error. Each byte gets its own kX11WaitMs.
        while (line.find('\n') == std::string::npos && poll(&waiting, 1, kX11WaitMs) == 1 &&
               ::read(ready[0], &c, 1) == 1)
            line += c;
        ::close(ready[0]);
        if (m_pid < 0 || line.find('\n') == std::string::npos) {
            m_failure = m_pid < 0 ? "cannot fork" : "it never said which display it took";
            return std::nullopt;
        }
        // stoi stops at the newline, so "99\n" yields 99.
        return std::stoi(line);
    }

    const std::string& failure() const { return m_failure; }

private:
    // -1 until start() forks; only the child ever sees 0, and it execs or exits.
    pid_t m_pid = -1;
    std::string m_failure;
};

} // namespace

// /proc/self/exe is the kernel's link to the running binary, so the rerun and the listener start
// the same executable whatever argv[0] says.
QString SelfPath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// Checks in list order; an empty list returns empty, meaning nothing is missing.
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
    // The rerun finds kUnderXvfb set and returns nullopt, so its caller goes on to the tests
    // instead of recursing.
    if (std::getenv(kUnderXvfb) != nullptr)
        return std::nullopt;
    // Xvfb and xdotool are checked first, so a missing one is named before the caller's programs.
    const QString missing =
        MissingProgram(QStringList{QStringLiteral("Xvfb"), QStringLiteral("xdotool")} + programs);
    if (!missing.isEmpty()) {
        std::printf("SKIPPED: %s is not installed (scripts/install-deps installs it)\n",
                    qPrintable(missing));
        return kSkipped;
    }
    // A private server, so the test neither depends on nor disturbs a desktop.
    PrivateXServer server;
    // server lives until RunToEnd returns, so Xvfb outlasts the rerun; the destructor then
    // terminates it.
    const std::optional<int> display = server.start();
    if (!display) {
        std::printf("Xvfb did not start: %s\n", server.failure().c_str());
        return 1;
    }
    // Display number 99 becomes DISPLAY ":99".
    const std::string name = ":" + std::to_string(*display);
    setenv("DISPLAY", name.c_str(), 1);
    // Dropping WAYLAND_DISPLAY and XAUTHORITY and forcing xcb keeps Qt and xdotool on the private
    // server rather than on a session's own display.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XAUTHORITY");
    setenv(kUnderXvfb, "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string self = SelfPath().toStdString();
    // argv[0] is replaced by SelfPath and the other arguments are passed through. execv needs the
    // trailing null, and args points into self, which lives until RunToEnd returns.
    std::vector<char*> args{const_cast<char*>(self.c_str())};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return RunToEnd(args);
}

// Empty when no manager in kWindowManagers is on PATH.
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
    // The manager gets the test's environment with HOME set to the scratch m_home. The header
    // declares m_home before m_process, so the folder exists when the process starts and is
    // removed only after the process object is destroyed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    m_process.setProcessEnvironment(environment);
    // stdout and stderr are merged, so output() shows both when the manager fails.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // start() is asynchronous; waitUntilManaging is what confirms the manager is up.
    m_process.start(program, {});
}

WindowManager::~WindowManager()
{
    // SIGTERM first, then SIGKILL if the manager has not ended within kX11WaitMs.
    m_process.terminate();
    if (!m_process.waitForFinished(kX11WaitMs))
        m_process.kill();
}

bool WindowManager::waitUntilManaging()
{
    // Polls until the process is still running and xdotool get_num_desktops succeeds. A manager
    // that has died makes this false only once the timeout runs out.
    return QTest::qWaitFor(
        [&] {
            return m_process.state() == QProcess::Running &&
                   Xdotool({QStringLiteral("get_num_desktops")});
        },
        kX11WaitMs);
}

// Everything the manager has printed so far, for failure messages.
QString WindowManager::output()
{
    return QString::fromUtf8(m_process.readAll());
}

bool Xdotool(const QStringList& arguments, QString* output)
{
    // A timeout, a crash or a nonzero exit each give false and leave output untouched.
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kX11WaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output != nullptr)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

bool ClickAt(const QPoint& global)
{
    QString location;
    // --shell prints lines such as X=12 and Y=34, which are matched here as whole lines.
    if (!Xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &location))
        return false;
    const QString x = QString::number(global.x());
    const QString y = QString::number(global.y());
    const QStringList lines = location.split(QLatin1Char('\n'));
    // For a target of (12,34) with X=12 and Y=34 already, only "click 1" is sent; otherwise
    // "mousemove --sync 12 34" comes before it.
    const bool there =
        lines.contains(QStringLiteral("X=") + x) && lines.contains(QStringLiteral("Y=") + y);
    QStringList arguments;
    if (!there)
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync") << x << y;
    return Xdotool(arguments << QStringLiteral("click") << QStringLiteral("1"));
}

int RunKeyListener(int argc, char** argv)
{
    // Runs in the listener process, started by KeyListener.
    QApplication app(argc, argv);
    ListenerWindow window;
    window.setGeometry(0, 0, 900, 700);
    window.show();
    window.activateWindow();
    // The ready line carries winId, the native window id, and is printed once the window is
    // active.
    sayWhenActive(window, "ready " + QByteArray::number(window.winId()) + "\n");
    // A read of zero or less means the parent closed the pipe or is gone, so the app quits; any
    // other input is discarded.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}

KeyListener::KeyListener()
{
    // Starts this same program with kX11RoleVariable set to listener. Its stderr goes to the
    // test's, and readLines takes its stdout line by line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kX11RoleVariable), QStringLiteral("listener"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(SelfPath(), {});
}

KeyListener::~KeyListener()
{
    // Closing stdin tells the listener to quit; it is killed if that takes longer than kX11WaitMs.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kX11WaitMs))
        m_process.kill();
}

// Searches only from m_next, which ends just past a match, so repeated calls with one prefix
// return successive lines. Lines passed over without matching are consumed too, and a timeout
// returns nullopt.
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

// Searches every line read so far, ignoring m_next, for an exact match: 38 matches "key 38" but
// not "key 380".
bool KeyListener::receivedKey(int keyCode)
{
    readLines();
    return m_lines.contains(QStringLiteral("key %1").arg(keyCode));
}

// Takes only complete lines and never blocks; a partial line stays in the QProcess buffer until
// its newline arrives.
void KeyListener::readLines()
{
    while (m_process.canReadLine())
        m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
}

} // namespace bexlan
