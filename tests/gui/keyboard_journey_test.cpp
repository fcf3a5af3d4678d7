// The whole configurator with the keyboard alone, off screen: every input is a key event sent
// where the keyboard focus is, in the main window, its popup menus and the macro windows.
#include "core/button_functions.h"
#include "dispatch/focus_order.h"
#include "dispatch/menu_model.h"
#include "formats/report_decoder.h"
#include "gui/keyboard_relay.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace bexlan {
namespace {

testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// The main window, where keys go when no other window has the focus.
QWidget* g_mainWindow = nullptr;

// Where a person's key lands: the open popup menu, else the window that is modal now (which
// the desktop makes active, though on a busy machine it may not be yet), else the focused
// widget, else the main window.
QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QWidget* focused = QApplication::focusWidget();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (focused != nullptr && focused->window() == modal)
            return focused;
        return modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    }
    if (focused != nullptr)
        return focused;
    return g_mainWindow;
}

void tap(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(), key, modifiers);
}

// Steps run one after another from the event loop, so that a step which opens a modal window
// or menu is followed by the next one inside that window's loop.
class Script {
public:
    void add(std::function<void()> step) { m_steps.push_back(std::move(step)); }

    // Runs every step; false when they did not finish in time.
    bool run()
    {
        next();
        QElapsedTimer clock;
        clock.start();
        while (!m_done && clock.elapsed() < 30000)
            QTest::qWait(20);
        return m_done && !m_leftOpen;
    }

private:
    void next()
    {
        if (m_steps.empty()) {
            m_done = true;
            closeLeftovers();
            return;
        }
        std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        QTimer::singleShot(20, [this] { next(); });
        step();
    }

    // A menu or window a step should have closed keeps its own loop, and with it the test,
    // running for ever: close what is left, so the test fails instead of hanging.
    void closeLeftovers()
    {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr)
            open = QApplication::activeModalWidget();
        if (open == nullptr)
            return;
        ADD_FAILURE() << "the steps ended with a " << open->metaObject()->className()
                      << " still open";
        m_leftOpen = true;
        open->close();
        QTimer::singleShot(20, [this] { closeLeftovers(); });
    }

    std::deque<std::function<void()>> m_steps;
    bool m_done = false;
    bool m_leftOpen = false;
};

// The rows a person moves down in `kind`'s menu to reach `command`, and the submenu row that
// holds it (nullopt: the item is in the menu itself).
struct MenuPath {
    std::optional<int> submenuRow;
    int row = 0;
};

MenuPath PathTo(int command, Language language)
{
    const std::vector<MenuItem> items = MenuItems(MenuKind::MainMenu, language);
    for (size_t row = 0; row < items.size(); ++row) {
        if (items[row].command == command)
            return {std::nullopt, static_cast<int>(row)};
        if (!items[row].submenu)
            continue;
        const std::vector<MenuItem> inner = MenuItems(*items[row].submenu, language);
        for (size_t innerRow = 0; innerRow < inner.size(); ++innerRow) {
            if (inner[innerRow].command == command)
                return {static_cast<int>(row), static_cast<int>(innerRow)};
        }
    }
    ADD_FAILURE() << "no menu item sends " << command;
    return {};
}

void choose(const MenuPath& path)
{
    // The menu opens with nothing selected: the first Down selects its first row, and a
    // submenu opened with Right starts on its first row.
    if (path.submenuRow) {
        for (int row = 0; row <= *path.submenuRow; ++row)
            tap(Qt::Key_Down);
        tap(Qt::Key_Right);
        for (int row = 0; row < path.row; ++row)
            tap(Qt::Key_Down);
    } else {
        for (int row = 0; row <= path.row; ++row)
            tap(Qt::Key_Down);
    }
    tap(Qt::Key_Return);
}

bool holds(const KeyCombination& keys, KeyIndex key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST(KeyboardJourneyTest, EverySettingAndAMacroReachTheMouseWithoutAPointer)
{
    KeyboardRelay relay;
    TestWindow test;
    test.setRelay(&relay);
    g_mainWindow = &test.start();
    MainWindowState& state = test.state();
    const Language language = state.LanguageIndex;
    const int32_t dpiBefore = state.settings[XDpi];
    ASSERT_LT(dpiBefore, 5);
    SelectRadio(state.settings, SingleColor);

    // Tab until the focus reaches `stop`.
    const auto tabTo = [&state](int stop) {
        for (int guard = 0; guard < 80 && state.FocusStop != stop; ++guard)
            tap(Qt::Key_Tab);
        ASSERT_EQ(state.FocusStop, stop);
    };

    Script script;
    // Button 4 becomes Vol+ through its menu, opened with the Menu key.
    script.add([&] {
        tabTo(Button4);
        tap(Qt::Key_Menu);
    });
    script.add([&] { choose(PathTo(5000 + FunctionCode(ButtonFunction::VolumeUp), language)); });
    // One DPI level up, and the colourful light.
    script.add([&] {
        tabTo(DpiSlider);
        tap(Qt::Key_Up);
        tabTo(SingleColor);
        tap(Qt::Key_Right);
    });
    // A macro holding Enter, Escape and A, recorded in the editor, left with Shift+Esc and
    // OK.
    script.add([&] {
        tap(Qt::Key_Tab, Qt::ControlModifier);
        tabTo(EditMacroButton);
        tap(Qt::Key_Return);
    });
    script.add([&] {
        QTest::keyPress(keyTarget(), Qt::Key_Return);
        QTest::keyPress(keyTarget(), Qt::Key_Escape);
        QTest::keyPress(keyTarget(), Qt::Key_A);
        QTest::keyRelease(keyTarget(), Qt::Key_A);
        QTest::keyRelease(keyTarget(), Qt::Key_Escape);
        QTest::keyRelease(keyTarget(), Qt::Key_Return);
        QTest::keyPress(keyTarget(), Qt::Key_Shift);
        QTest::keyPress(keyTarget(), Qt::Key_Escape, Qt::ShiftModifier);
        QTest::keyRelease(keyTarget(), Qt::Key_Escape, Qt::ShiftModifier);
        QTest::keyRelease(keyTarget(), Qt::Key_Shift);
        tap(Qt::Key_Tab, Qt::ShiftModifier); // Cancel
        tap(Qt::Key_Tab, Qt::ShiftModifier); // OK
        tap(Qt::Key_Return);
    });
    // Button 5 plays it: its menu's Macro item opens the chooser, where Enter takes the
    // macro.
    script.add([&] {
        tap(Qt::Key_Tab, Qt::ControlModifier);
        tabTo(Button5);
        tap(Qt::Key_Menu);
    });
    script.add([&] { choose(PathTo(5000 + FunctionCode(ButtonFunction::Macro), language)); });
    script.add([&] { tap(Qt::Key_Return); });
    // Application.
    script.add([&] {
        tabTo(ApplyButton);
        tap(Qt::Key_Return);
    });
    ASSERT_TRUE(script.run());
    ASSERT_EQ(state.library.MacroCount, 1u);

    SettingsRecord sent;
    MacroLibrary macros;
    const VirtualMouseMemory& memory = test.mouse().memory();
    DecodeReports(memory.settings, memory.buttonMap, sent, macros);
    EXPECT_EQ(sent[Button4], FunctionCode(ButtonFunction::VolumeUp));
    EXPECT_EQ(sent[XDpi], dpiBefore + 1);
    EXPECT_EQ(sent[Colorful], 1);
    EXPECT_EQ(sent[Button5], FunctionCode(ButtonFunction::Macro));
    ASSERT_GE(macros.MacroCount, 1u);
    const MacroRecord& macro = macros.MacroSlots[0];
    ASSERT_GT(macro.eventCount, 0);
    const KeyCombination& held = macro.events[0].Keys();
    for (int key : {0x0D, 0x1B, 0x41}) {
        EXPECT_TRUE(holds(held, FindKeyIndex(key))) << "virtual key " << key;
    }
}

} // namespace
} // namespace bexlan
