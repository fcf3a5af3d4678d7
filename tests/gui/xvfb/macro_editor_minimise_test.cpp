// Under a real window manager on Xvfb: the macro editor, minimised with its own minimise
// box, lets the keyboard go, so another program gets what is typed and the editor records
// none of it; restored, it takes the keyboard back. The program re-runs itself under
// `xvfb-run -a`, starts the window manager there, and plays the other program itself
// ("listener" role). A click on the main window it blocks brings it back. It skips when
// Xvfb, xdotool or a window manager is missing.
#include "dispatch/window_regions.h"
#include "gui/fonts.h"
#include "gui/keyboard_relay.h"
#include "gui/macro_window.h"
#include "gui/modal_recall.h"
#include "gui/skin_images.h"
#include "support/qt_environment.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bexlan {
namespace {

// X key codes of the letters sent (evdev + 8).
constexpr int kKeyCodeX = 53;
constexpr int kKeyCodeY = 29;
constexpr int kKeyCodeZ = 52;
constexpr int kKeyCodeW = 25;

bool typeKeys(const QStringList& keys)
{
    return Xdotool(QStringList{QStringLiteral("key")} + keys);
}

// Activates a window as a taskbar does; it comes out of its minimised state too.
bool activate(const QString& windowId)
{
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
}

std::vector<MacroEvent> recorded(const CMacro& editor)
{
    const MacroRecord& record = editor.Record();
    return {record.events.begin(), record.events.begin() + record.eventCount};
}

KeyCombination only(char letter)
{
    KeyCombination keys{};
    keys[0] = FindKeyIndex(letter);
    return keys;
}

TEST(MacroEditorMinimise, MinimisedEditorGivesTheKeyboardToTheDesktopUntilRestored)
{
    const QString managerName = InstalledWindowManager();
    WindowManager manager(managerName);
    ASSERT_TRUE(manager.waitUntilManaging())
        << managerName.toStdString() << " did not start: " << manager.output().toStdString();

    KeyListener listener;
    const std::optional<QString> listenerWindow = listener.waitFor(QStringLiteral("ready "));
    ASSERT_TRUE(listenerWindow.has_value()) << "the other program never got the focus";

    SkinImages skins(BEXLAN_BINARY_DIR "/bin/skins");
    const Fonts fonts = CreateFonts();
    KeyboardRelay relay;
    const MacroWindowContext context{skins, fonts, Language::English, &relay};
    // Over a window of its own and modal, as the main window opens it.
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    CMacro editor(MacroRecord{}, context, &owner);
    editor.setWindowModality(Qt::ApplicationModal);
    editor.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.HoldsKeyboard(); }, kX11WaitMs));
    const QString editorWindow = QString::number(editor.winId());

    ASSERT_TRUE(typeKeys({QStringLiteral("x")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Record().eventCount == 2; }, kX11WaitMs))
        << "the key typed while the editor was open was not recorded";

    // The editor's own minimise box, clicked as a user would.
    const Rect box = EditorRegionRect(EditorRegion::MinimiseBox);
    const QPoint click =
        editor.mapToGlobal(QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    ASSERT_TRUE(ClickAt(click));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor.isMinimized() && !editor.windowHandle()->isExposed(); }, kX11WaitMs))
        << "the window manager did not minimise the editor";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !relay.HoldsKeyboard(); }, kX11WaitMs))
        << "the minimised editor still holds the keyboard";

    ASSERT_TRUE(activate(*listenerWindow));
    ASSERT_TRUE(typeKeys({QStringLiteral("y"), QStringLiteral("z")}));
    EXPECT_TRUE(listener.waitFor(QStringLiteral("key %1").arg(kKeyCodeY)));
    EXPECT_TRUE(listener.waitFor(QStringLiteral("key %1").arg(kKeyCodeZ)))
        << "the other program did not get the keys typed while the editor was minimised";

    ASSERT_TRUE(activate(editorWindow));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !editor.isMinimized() && relay.HoldsKeyboard(); }, kX11WaitMs))
        << "the restored editor did not take the keyboard back";
    // The other program has the focus again: only the grab brings the next key to the editor.
    ASSERT_TRUE(activate(*listenerWindow));
    ASSERT_TRUE(typeKeys({QStringLiteral("w")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Record().eventCount == 4; }, kX11WaitMs))
        << "the key typed after the restore was not recorded";
    EXPECT_EQ(recorded(editor),
              (std::vector{MacroEvent::KeyDown(only('X')), MacroEvent::KeyUp(only('X')),
                           MacroEvent::KeyDown(only('W')), MacroEvent::KeyUp(only('W'))}));
    for (int captured : {kKeyCodeX, kKeyCodeW})
        EXPECT_FALSE(listener.receivedKey(captured))
            << "the other program saw captured key " << captured;

    editor.reject();
    EXPECT_FALSE(relay.HoldsKeyboard());
}

// Modal and minimised, the editor blocks the main window, which would take no click at all:
// a click on it brings the editor back instead, recording again.
TEST(MacroEditorMinimise, AClickOnTheBlockedOwnerBringsTheMinimisedEditorBack)
{
    const QString managerName = InstalledWindowManager();
    WindowManager manager(managerName);
    ASSERT_TRUE(manager.waitUntilManaging())
        << managerName.toStdString() << " did not start: " << manager.output().toStdString();

    SkinImages skins(BEXLAN_BINARY_DIR "/bin/skins");
    const Fonts fonts = CreateFonts();
    KeyboardRelay relay;
    const MinimisedModalRecall recall;
    const MacroWindowContext context{skins, fonts, Language::English, &relay};
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, kX11WaitMs));
    CMacro editor(MacroRecord{}, context, &owner);
    editor.setWindowModality(Qt::ApplicationModal);
    editor.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.HoldsKeyboard(); }, kX11WaitMs));

    const Rect box = EditorRegionRect(EditorRegion::MinimiseBox);
    const QPoint minimise =
        editor.mapToGlobal(QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    ASSERT_TRUE(ClickAt(minimise));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor.isMinimized() && !editor.windowHandle()->isExposed(); }, kX11WaitMs))
        << "the window manager did not minimise the editor";

    const QPoint onOwner = owner.mapToGlobal(QPoint(20, 20));
    ASSERT_TRUE(ClickAt(onOwner));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !editor.isMinimized() && editor.windowHandle()->isExposed() &&
                   relay.HoldsKeyboard();
        },
        kX11WaitMs))
        << "the click on the blocked window left the editor minimised";

    editor.reject();
    EXPECT_FALSE(relay.HoldsKeyboard());
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    using namespace bexlan;
    if (qgetenv(kX11RoleVariable) == "listener")
        return RunKeyListener(argc, argv);
    if (InstalledWindowManager().isEmpty()) {
        std::printf("SKIPPED: neither icewm nor openbox is installed (scripts/install-deps "
                    "installs icewm)\n");
        return 77;
    }
    if (const std::optional<int> exitStatus = RerunUnderXvfb(argc, argv))
        return *exitStatus;
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
