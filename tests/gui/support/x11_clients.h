#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace bexlan {

// What the tests on a real X server share: a private Xvfb, xdotool, and another X client that
// says which keys it gets. A test program plays that client by running itself again with
// kX11RoleVariable set to "listener"; its main() hands over to RunKeyListener then.
//
// Every wait ends on what the test waits for (a line from the listener, a property of the
// window manager, a state of our window); the limit only says when to give up, and is
// generous because a sanitizer build on a loaded machine answers late.

inline constexpr const char* kX11RoleVariable = "BEXLAN_X11_ROLE";
inline constexpr int kX11WaitMs = 60000;

// The running program's own path.
QString SelfPath();

// The first of `programs` that is not on PATH; empty when all are.
QString MissingProgram(const QStringList& programs);

// The start of a test program that needs an X server of its own: the first time through it
// checks that Xvfb, xdotool and `programs` are installed (exit status 77, "skipped", with a
// message when one is not), starts Xvfb on a display it picks itself (so that test programs
// started at the same moment never race for one, as with `xvfb-run -a`), and runs the
// program again on it with Qt on xcb; that run gets nullopt and goes on with the tests.
std::optional<int> RerunUnderXvfb(int argc, char** argv, const QStringList& programs = {});

// The first window manager of those the tests know (icewm, openbox) that is installed;
// empty when none is.
QString InstalledWindowManager();

// A window manager on the test's display for the life of the object, with a scratch home so
// that no settings of the user's come into play.
class WindowManager {
public:
    explicit WindowManager(const QString& program);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // True once it manages windows: a manager that follows the desktop conventions counts
    // its desktops by then.
    bool waitUntilManaging();
    QString output();

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// icewm on the test's display, for as long as the test program runs.
class IcewmEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        m_wm = std::make_unique<WindowManager>(QStringLiteral("icewm"));
        ASSERT_TRUE(m_wm->waitUntilManaging())
            << "icewm did not take the screen: " << m_wm->output().toStdString();
    }
    void TearDown() override { m_wm.reset(); }

private:
    std::unique_ptr<WindowManager> m_wm;
};

// Runs xdotool; false when it fails or does not end. Its output, trimmed, into `output`.
bool Xdotool(const QStringList& arguments, QString* output = nullptr);

// A click of the real pointer at `global`, once the pointer is there. xdotool's
// `mousemove --sync` waits for a motion, so it is only asked to move a pointer that is
// elsewhere: over the place already it would stall for seconds before giving up.
bool ClickAt(const QPoint& global);

// The listener's main: a large window that takes the focus, prints "ready <window id>"
// once it has it, and "key <X key code>" for every key press it receives. The end of its
// standard input ends it.
int RunKeyListener(int argc, char** argv);

// The listener, started as a separate process of this program.
class KeyListener {
public:
    KeyListener();
    ~KeyListener();
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    // Waits for the next line starting with `prefix`; its remainder.
    std::optional<QString> waitFor(const QString& prefix);
    // Whether it printed "key <code>" so far.
    bool receivedKey(int keyCode);

private:
    void readLines();

    QProcess m_process;
    QStringList m_lines;
    qsizetype m_next = 0;
};

} // namespace bexlan
