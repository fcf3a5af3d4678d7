// The desktop-wide capture on a real X server, without a window manager: while the
// key-combination window is open, a key sent to the server reaches it even though another
// program's window has the focus, and that program does not see the key. A minimise that
// nobody carries out leaves the window on screen and capturing; while the window is
// unmapped the keyboard is the desktop's again.
//
// The test runs itself three times over: under ctest it starts a private X server and runs
// again on it, and that run starts the program whose window lies below ("listener") as a
// separate X client.
#include "dispatch/window_regions.h"
#include "gui/fonts.h"
#include "gui/keyboard_relay.h"
#include "gui/single_key_window.h"
#include "gui/skin_images.h"
#include "support/test_fonts.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <optional>
#include <string>

namespace bexlan {
namespace {

// X key codes of the letters sent (evdev + 8).
constexpr int kKeyCodeA = 38;
constexpr int kKeyCodeB = 56;
constexpr int kKeyCodeC = 54;
constexpr int kKeyCodeD = 40;
constexpr int kKeyCodeE = 26;
constexpr int kKeyCodeF = 41;

bool xdotoolKey(const char* key)
{
    return Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
}

// Waits until the window's combination starts with the key of `letter`.
bool captured(const CSingleKey& window, char letter)
{
    return QTest::qWaitFor([&] { return window.HeldKeys()[0] == FindKeyIndex(letter); },
                           kX11WaitMs);
}

void runCaptureRole()
{
    KeyListener listener;
    const std::optional<QString> listenerWindow = listener.waitFor(QStringLiteral("ready "));
    ASSERT_TRUE(listenerWindow.has_value()) << "the listener never got the focus";
    ASSERT_TRUE(xdotoolKey("b"));
    ASSERT_TRUE(listener.waitFor(QStringLiteral("key %1").arg(kKeyCodeB)))
        << "without a capture window the focused program gets the key";

    SkinImages skins(BEXLAN_BINARY_DIR "/bin/skins");
    const Fonts fonts = CreateFonts();
    KeyboardRelay relay;
    const MacroWindowContext context{skins, fonts, Language::English, &relay};
    CSingleKey window(context);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.HoldsKeyboard(); }, kX11WaitMs));

    // The other program's window has the focus: only the grab can bring the key to us. The
    // server's focus is what counts, so it is set there and waited for there: the listener's
    // own idea of being active lags behind, since a grab takes the keyboard without moving
    // the focus and Qt counts that as losing it.
    ASSERT_TRUE(
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *listenerWindow}));
    QString focus;
    ASSERT_TRUE(Xdotool({QStringLiteral("getwindowfocus")}, &focus));
    EXPECT_EQ(focus, *listenerWindow);

    ASSERT_TRUE(xdotoolKey("a"));
    EXPECT_TRUE(captured(window, 'A')) << "the key did not reach the capture window";

    // Nobody carries a minimise request out here: the window stays on screen and keeps
    // the keyboard.
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    ASSERT_TRUE(xdotoolKey("d"));
    EXPECT_TRUE(captured(window, 'D')) << "a window still on screen stopped capturing";
    EXPECT_TRUE(relay.HoldsKeyboard());
    window.showNormal();

    // Unmapped behind Qt's back, as a window manager minimises: the grab goes with the
    // window, and the focused program gets the key. Shift, held as it goes, is released
    // elsewhere and must not stay held in the window.
    ASSERT_TRUE(Xdotool({QStringLiteral("keydown"), QStringLiteral("shift")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.HeldKeyCount() == 1; }, kX11WaitMs));
    const QString windowId = QString::number(window.winId());
    ASSERT_TRUE(Xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), windowId}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.CaptureWindowAway(); }, kX11WaitMs));
    EXPECT_FALSE(relay.HoldsKeyboard());
    ASSERT_TRUE(xdotoolKey("e"));
    ASSERT_TRUE(Xdotool({QStringLiteral("keyup"), QStringLiteral("shift")}));
    EXPECT_TRUE(listener.waitFor(QStringLiteral("key %1").arg(kKeyCodeE)))
        << "while the window was away the focused program did not get the key";

    // Mapped again, it takes the keyboard back; the next combination is the new key alone.
    ASSERT_TRUE(Xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), windowId}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.HoldsKeyboard(); }, kX11WaitMs));
    ASSERT_TRUE(xdotoolKey("f"));
    EXPECT_TRUE(captured(window, 'F')) << "the key after the window came back was not captured";
    EXPECT_EQ(FormatKeyCombination(window.HeldKeys()), "F");

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      QPoint(KeyWindowRect(KeyWindowRegion::Cancel).left + 5,
                             KeyWindowRect(KeyWindowRegion::Cancel).top + 5));
    EXPECT_FALSE(relay.HoldsKeyboard());
    // Keys are ordered: once the listener has this one, an earlier one would have come too.
    ASSERT_TRUE(xdotoolKey("c"));
    ASSERT_TRUE(listener.waitFor(QStringLiteral("key %1").arg(kKeyCodeC)))
        << "after the window closed the keyboard is the desktop's again";
    for (int captured : {kKeyCodeA, kKeyCodeD, kKeyCodeF})
        EXPECT_FALSE(listener.receivedKey(captured))
            << "the program below saw captured key " << captured;
}

TEST(KeyboardRelayX11, CaptureWindowTakesKeysFromTheWholeDesktop)
{
    const Status fonts = UseTestFontsFromEnvironment();
    if (!fonts)
        GTEST_SKIP() << fonts.message();
    int argc = 1;
    char name[] = "gui_keyboard_relay_x11_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    runCaptureRole();
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (qgetenv(bexlan::kX11RoleVariable) == "listener")
        return bexlan::RunKeyListener(argc, argv);
    if (const std::optional<int> exitStatus = bexlan::RerunUnderXvfb(argc, argv))
        return *exitStatus;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
