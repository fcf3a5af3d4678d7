// Under a real Wayland compositor (sway on its headless backend, drawing into memory), each of
// the four skinned windows shows the desktop at its cut-off corners: the pixels outside the
// shape are transparent, not the mask's key colour. The compositor runs as an unprivileged
// user, since sway refuses root; the windows run in a process of this program with Qt's
// Wayland platform, and grim takes the screen. Skips, saying why, where sway, grim or Qt's
// Wayland plugin is missing (scripts/install-deps installs them).
#include "gui/choice_window.h"
#include "gui/macro_window.h"
#include "gui/single_key_window.h"
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace bexlan {
namespace {

// The window a process of this program shows, named in this variable.
const char* const kWindowVariable = "BEXLAN_WAYLAND_WINDOW";
// The backdrop colour written into sway's config below; a corner pixel of this colour means the
// desktop shows through.
const QRgb kDesktop = qRgb(0x2a, 0x6f, 0x3c);
// The colour the mask uses outside the shape; no pixel of it may reach the screen.
const QRgb kKeyColour = ToQRgb(skin::kMaskOutside);
// The limit on each wait here, from process start to the compositor's answers.
constexpr int kWaitMs = 20000;

// The window process: shows one window, says "shown" once it is on screen, and stays until
// its input ends.
int showWindow(int argc, char** argv, const QByteArray& which)
{
    // Runs in the child process that main starts when kWindowVariable is set. Any name other than
    // main, editor or chooser gets the single-key window.
    QApplication app(argc, argv);
    SkinImages skins(BuiltSkinsDirectory());
    const Fonts fonts = CreateFonts();
    // As the main window opens them in this session: saying which keys they record.
    const MacroWindowContext context{skins, fonts, Language::English, nullptr,
                                     KeyCaptureReachOf(ProcessEnvironment("WAYLAND_DISPLAY"),
                                                       ProcessEnvironment("XDG_SESSION_TYPE"))};
    std::unique_ptr<TestWindow> main;
    std::unique_ptr<QWidget> window;
    if (which == "main") {
        main = std::make_unique<TestWindow>();
        main->start();
    } else if (which == "editor") {
        window = std::make_unique<CMacro>(MacroRecord{}, context);
    } else if (which == "chooser") {
        // static, so it outlives this block, which ends before the chooser does.
        static const MacroLibrary library;
        window = std::make_unique<CChoice>(library, context);
    } else {
        window = std::make_unique<CSingleKey>(context);
    }
    // The main window lives inside TestWindow and the others in window; whichever was made is
    // shown.
    QWidget& shown = main ? static_cast<QWidget&>(main->window()) : *window;
    shown.show();
    // If the window is not exposed within kWaitMs, this exits 1 without printing "shown", and the
    // parent's check fails.
    if (!QTest::qWaitForWindowExposed(&shown, kWaitMs))
        return 1;
    // A few frames, so the compositor has the window's first buffer.
    QTest::qWait(300);
    // The parent waits for this word on stdout, which is a pipe, so it is flushed at once.
    std::puts("shown");
    std::fflush(stdout);
    // Closing the parent's write end, as checkWindow does, ends this process.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}

// The first reason to skip: a missing command in this order, then a platforms folder with no
// libqwayland plugin. Empty when all are present.
QString missingTool()
{
    for (const char* tool : {"sway", "swaymsg", "swaybg", "grim"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/install-deps installs it)")
                .arg(QString::fromLatin1(tool));
    }
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    if (platforms.entryList({QStringLiteral("libqwayland*.so")}).isEmpty())
        return QStringLiteral("Qt's Wayland plugin is not installed (qt6-wayland; "
                              "scripts/install-deps installs it)");
    return {};
}

// sway on the headless backend, run as `nobody` when the test runs as root.
class Sway {
public:
    // Empty when it runs; otherwise why not.
    QString start()
    {
        uid_t uid = getuid();
        gid_t gid = getgid();
        // The effective id decides, so a run with root privileges counts as root.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr)
                return QStringLiteral("sway refuses root and there is no user 'nobody'");
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
        }
        if (!m_dir.isValid())
            return QStringLiteral("no scratch folder");
        // sway's XDG_RUNTIME_DIR, inside the scratch folder; the display and IPC sockets appear
        // there.
        m_runtime = m_dir.path() + QStringLiteral("/run");
        QDir().mkpath(m_runtime);
        QFile config(m_dir.path() + QStringLiteral("/config"));
        if (!config.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write sway's configuration");
        // A solid desktop in kDesktop's colour, no XWayland and no borders, so the window's rect
        // holds only its own pixels over a uniform backdrop.
        config.write("output * bg #2a6f3c solid_color\n"
                     "xwayland disable\n"
                     "default_border none\n"
                     "default_floating_border none\n");
        config.close();
        // The scratch folder, the runtime folder and the config go to the compositor's user; chown
        // to one's own ids succeeds unchanged.
        for (const QString& path : {m_dir.path(), m_runtime, config.fileName()}) {
            if (chown(QFile::encodeName(path).constData(), uid, gid) != 0)
                return QStringLiteral("cannot hand %1 to the compositor's user").arg(path);
        }
        // The runtime folder stays owner-only, as XDG_RUNTIME_DIR requires, while the scratch
        // folder opens to other users.
        chmod(QFile::encodeName(m_runtime).constData(), 0700);
        chmod(QFile::encodeName(m_dir.path()).constData(), 0755);

        // A fresh environment rather than the test's: only PATH carries over. The wlroots
        // variables choose the headless backend, no input devices and the pixman software
        // renderer.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (uid != getuid()) {
            // Runs in the child between fork and exec. Groups are dropped and the gid set before
            // setuid, since after setuid they could no longer change; any failure exits 126 before
            // sway runs.
            m_process.setChildProcessModifier([uid, gid] {
                if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                    _exit(126);
            });
        }
        m_process.start(QStringLiteral("sway"), {QStringLiteral("-c"), config.fileName()});
        if (!m_process.waitForStarted(kWaitMs))
            return QStringLiteral("sway does not start");

        // Polls the runtime folder every 50 ms until both a display socket and an IPC socket
        // exist. QDir::System is what lets entryList show sockets.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kWaitMs) {
            const QDir run(m_runtime);
            const QStringList displays = run.entryList({QStringLiteral("wayland-*")}, QDir::System);
            const QStringList ipc =
                run.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
            for (const QString& name : displays) {
                // With wayland-1 and wayland-1.lock present, m_display becomes the full path of
                // wayland-1.
                if (!name.endsWith(QLatin1String(".lock")))
                    m_display = run.filePath(name);
            }
            if (!m_display.isEmpty() && !ipc.isEmpty()) {
                m_ipc = run.filePath(ipc.front());
                return {};
            }
            // A sway that has exited ends the wait early, and its merged output goes into the
            // message.
            if (m_process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        return QStringLiteral("sway did not come up: ") +
               QString::fromLocal8Bit(m_process.readAll());
    }

    // Terminates sway, kills it after 5 s, and the second wait reaps a killed process.
    ~Sway()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // What a Wayland client of this compositor needs, over the test's own environment.
    QProcessEnvironment clientEnvironment() const
    {
        // Starts from the test's environment. DISPLAY is removed so no client falls back to an X
        // server, and SWAYSOCK lets swaymsg reach this sway.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An absolute WAYLAND_DISPLAY needs no runtime folder of the compositor's user.
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_display);
        env.insert(QStringLiteral("SWAYSOCK"), m_ipc);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    // Returns the client's stdout, or an empty array on a timeout or a nonzero exit; command()
    // treats a null result as failure.
    QByteArray run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(clientEnvironment());
        process.start(program, arguments);
        if (!process.waitForFinished(kWaitMs) || process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
    }

    bool command(const QString& line) const
    {
        return !run(QStringLiteral("swaymsg"), {line}).isNull();
    }

    QImage screen() const
    {
        // The old picture is removed first, so a failed grim leaves no file and returns a null
        // image rather than a stale screen.
        const QString file = m_dir.path() + QStringLiteral("/screen.png");
        QFile::remove(file);
        run(QStringLiteral("grim"), {file});
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // The rectangle, in desktop coordinates, of the mapped window of process `pid`.
    std::optional<QRect> windowOf(qint64 pid) const
    {
        // get_tree answers with sway's layout as JSON; an unreadable answer parses to an empty
        // object, so find returns nullopt.
        const QJsonDocument tree = QJsonDocument::fromJson(
            run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}));
        return find(tree.object(), pid);
    }

private:
    // Depth-first, nodes before floating_nodes. Returns the rect of the first visible node with
    // this process id, in sway's logical coordinates.
    static std::optional<QRect> find(const QJsonObject& node, qint64 pid)
    {
        if (node.value(QStringLiteral("pid")).toInteger() == pid &&
            node.value(QStringLiteral("visible")).toBool()) {
            const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
            return QRect(r.value(QStringLiteral("x")).toInt(), r.value(QStringLiteral("y")).toInt(),
                         r.value(QStringLiteral("width")).toInt(),
                         r.value(QStringLiteral("height")).toInt());
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
                if (const std::optional<QRect> found = find(child.toObject(), pid))
                    return found;
            }
        }
        return std::nullopt;
    }

    QTemporaryDir m_dir;
    QString m_runtime;
    QString m_display;
    QString m_ipc;
    QProcess m_process;
};

class WaylandCornersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Unlike main, a missing tool or a sway that will not start skips the test here rather
        // than failing it.
        if (const QString missing = missingTool(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (const QString failed = m_sway.start(); !failed.isEmpty())
            GTEST_SKIP() << failed.toStdString();
    }

    // Shows `which`, checks its corners and inside in the compositor's picture at `scale`.
    void checkWindow(const char* which, double scale)
    {
        // Tags every failure below with the window and the scale.
        SCOPED_TRACE(testing::Message() << which << " at scale " << scale);
        QProcess window;
        QProcessEnvironment env = m_sway.clientEnvironment();
        env.insert(QString::fromLatin1(kWindowVariable), QString::fromLatin1(which));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        window.setProcessEnvironment(env);
        window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // kWindowVariable makes main route the new process to showWindow, and
        // QT_QPA_PLATFORM=wayland makes it a client of this sway.
        window.start(SelfPath(), {});
        // Expects "shown" in the first output that arrives within kWaitMs.
        const bool shown =
            window.waitForReadyRead(kWaitMs) && window.readAllStandardOutput().contains("shown");
        ASSERT_TRUE(shown) << "the window did not show";

        std::optional<QRect> placed;
        QElapsedTimer timer;
        timer.start();
        // The window can appear in sway's tree after it says "shown", so the tree is polled every
        // 50 ms.
        while (!(placed = m_sway.windowOf(window.processId())) && timer.elapsed() < kWaitMs)
            QThread::msleep(50);
        ASSERT_TRUE(placed) << "the compositor does not show the window";
        const QImage screen = m_sway.screen();
        ASSERT_FALSE(screen.isNull()) << "grim took no picture";

        // sway's rects are logical and grim's picture is in pixels: at scale 2, the point (100,50)
        // reads pixel (200,100).
        const auto at = [&](int x, int y) {
            return screen.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        const QRect r = *placed;
        // The skin's shape cuts its corners, so each corner pixel must be the desktop. The centre
        // must not be, so a window that never appeared cannot pass.
        for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            EXPECT_EQ(at(corner.x(), corner.y()), kDesktop)
                << "corner " << corner.x() << "," << corner.y() << " is not the desktop";
        }
        EXPECT_NE(at(r.center().x(), r.center().y()), kDesktop) << "the window is not there";
        int keyed = 0;
        // Every screen pixel the logical rect covers: at scale 2, x from 100 to 199 covers pixels
        // 200 to (199 + 1) * 2 - 1 = 399.
        const QRect pixels(
            QPoint(static_cast<int>(r.left() * scale), static_cast<int>(r.top() * scale)),
            QPoint(static_cast<int>((r.right() + 1) * scale) - 1,
                   static_cast<int>((r.bottom() + 1) * scale) - 1));
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                keyed += screen.pixel(x, y) == kKeyColour;
        }
        EXPECT_EQ(keyed, 0) << "pixels of the mask's key colour show on the desktop";

        // Closing its input ends the window process; one that lingers past kWaitMs is killed.
        window.closeWriteChannel();
        if (!window.waitForFinished(kWaitMs))
            window.kill();
    }

    Sway m_sway;
};

TEST_F(WaylandCornersTest, EveryWindowShowsTheDesktopAtItsCorners)
{
    // Each window runs in its own process, one after another, against the same sway.
    for (const char* which : {"main", "editor", "chooser", "key"})
        checkWindow(which, 1);
}

TEST_F(WaylandCornersTest, TheCornersStayClearOnAScreenOfTwiceTheDensity)
{
    // Room for the main window at twice the density.
    ASSERT_TRUE(m_sway.command(QStringLiteral("output * resolution 2400x1600 scale 2")));
    // After the resize the logical screen is 1200x800, and grim's picture is 2400x1600.
    checkWindow("main", 2);
}

} // namespace
} // namespace bexlan

// One binary, three roles: a window process when kWindowVariable names a window, a skip with
// status 77 when a tool is missing, and otherwise the gtest run.
int main(int argc, char** argv)
{
    if (const QByteArray which = qgetenv(bexlan::kWindowVariable); !which.isEmpty())
        return bexlan::showWindow(argc, argv, which);
    if (const QString missing = bexlan::missingTool(); !missing.isEmpty()) {
        std::printf("skipped: %s\n", qPrintable(missing));
        return 77;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
