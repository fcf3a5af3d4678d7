// What assistive technology finds in each window, in process over QAccessible: each expected
// control with its role, its name in the three languages, its states and actions, and actions
// performed through the interfaces that change the settings.
#include "core/button_functions.h"
#include "gui/choice_window.h"
#include "gui/macro_window.h"
#include "gui/popup_menu.h"
#include "gui/single_key_window.h"
#include "support/macro_libraries.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>

#include <array>

namespace bexlan {
namespace {

// Registers the shared Qt setup; Google Test takes ownership of the environment and sets it up
// before the first test runs.
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Index 0 is Turkish, 1 Chinese and 2 English, matching the order of the three names in each
// Expected row.
constexpr std::array kLanguages{Language::Turkish, Language::TraditionalChinese, Language::English};

// One expected control: its role, its name in Turkish, Chinese and English, the states it must
// have and its actions.
struct Expected {
    QAccessible::Role role;
    std::array<const char*, 3> names;
    // Names understood by hasState; every one must hold.
    std::vector<const char*> states;
    // Compared whole and in order with the control's action names; left empty when the control has
    // no action interface.
    QStringList actions;
};

// Maps a state name to its QAccessible::State flag; 'visible' and '!checked' are the negations of
// invisible and checked. An unknown name fails the test and counts as absent.
bool hasState(const QAccessible::State& state, const std::string& name)
{
    if (name == "focusable")
        return state.focusable;
    if (name == "focused")
        return state.focused;
    if (name == "checkable")
        return state.checkable;
    if (name == "checked")
        return state.checked;
    if (name == "!checked")
        return !state.checked;
    if (name == "disabled")
        return state.disabled;
    if (name == "invisible")
        return state.invisible;
    if (name == "visible")
        return !state.invisible;
    if (name == "hasPopup")
        return state.hasPopup;
    ADD_FAILURE() << "no state " << name;
    return false;
}

QAccessibleInterface* childNamed(QAccessibleInterface* parent, QAccessible::Role role,
                                 const QString& name)
{
    // Searches only direct children and returns the first with both the role and exactly that
    // name, or nullptr.
    for (int index = 0; index < parent->childCount(); ++index) {
        QAccessibleInterface* child = parent->child(index);
        if (child != nullptr && child->role() == role && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

void expectControls(QWidget& window, size_t language, const std::vector<Expected>& rows)
{
    // An ASSERT in this void helper ends only the helper; the calling test goes on with the
    // failure recorded.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isValid());
    for (const Expected& row : rows) {
        const QString name = QString::fromUtf8(row.names[language]);
        QAccessibleInterface* child = childNamed(face, row.role, name);
        ASSERT_NE(child, nullptr) << name.toStdString() << " in language " << language;
        // Each control must hang directly off the window's interface, not inside a nested
        // container.
        EXPECT_EQ(child->parent(), face);
        for (const char* state : row.states)
            EXPECT_TRUE(hasState(child->state(), state)) << name.toStdString() << ": " << state;
        QAccessibleActionInterface* actions = child->actionInterface();
        // A control without an action interface is compared as having no actions.
        EXPECT_EQ(actions != nullptr ? actions->actionNames() : QStringList(), row.actions)
            << name.toStdString();
    }
}

QAccessibleInterface* child(QWidget& window, QAccessible::Role role, const char* name)
{
    // Matches the exact name, so each caller passes the name in the language the window shows.
    // After the language loops that is English, which comes last.
    QAccessibleInterface* found =
        childNamed(QAccessible::queryAccessibleInterface(&window), role, QString::fromUtf8(name));
    // A missing control is recorded as a failure, but nullptr is still returned.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Qt's standard action names, as controls report them.
const QString kPress = QAccessibleActionInterface::pressAction();
const QString kToggle = QAccessibleActionInterface::toggleAction();
const QString kIncrease = QAccessibleActionInterface::increaseAction();
const QString kDecrease = QAccessibleActionInterface::decreaseAction();
const QString kShowMenu = QAccessibleActionInterface::showMenuAction();

class AccessibilityTest : public testing::Test {
protected:
    void SetUp() override { m_test.start(); }

    MainWindowState& state() { return m_test.state(); }
    MacroWindowContext context(Language language)
    {
        // Builds the context the dialogs take from the test window's skins, the fixture's fonts
        // and the chosen language.
        return MacroWindowContext{m_test.skins(), m_fonts, language, nullptr};
    }

    TestWindow m_test;
    Fonts m_fonts = CreateFonts();
};

TEST_F(AccessibilityTest, MainWindowBasicPage)
{
    // Button 4 set to Back gives its box the name 'Button 4: Back'; choosing 500Hz makes that
    // radio checked.
    state().settings[Button4] = FunctionCode(ButtonFunction::Back);
    SelectRadio(state().settings, Rate500Hz);
    // Button 1's box is expected to be disabled with no actions. The macro list is present but
    // invisible on this page.
    const std::vector<Expected> rows{
        {QAccessible::ComboBox,
         {"Düğme 4: Geri", "按鍵 4: 後退", "Button 4: Back"},
         {"focusable", "hasPopup"},
         {kPress, kShowMenu}},
        {QAccessible::ComboBox,
         {"Düğme 1: Sol düğme", "按鍵 1: 左鍵", "Button 1: Left Button"},
         {"disabled"},
         {}},
        {QAccessible::RadioButton,
         {"Renkli", "七彩", "Colorful"},
         {"checkable", "focusable"},
         {kPress}},
        {QAccessible::RadioButton, {"500Hz", "500Hz", "500Hz"}, {"checked", "focusable"}, {kPress}},
        {QAccessible::CheckBox, {"Nefes alma", "呼吸", "Breathing"}, {"checkable"}, {kToggle}},
        {QAccessible::SpinBox,
         {"Işık 1 seviyesi", "燈 1 亮度", "Light 1 level"},
         {"focusable"},
         {kIncrease, kDecrease}},
        {QAccessible::Slider, {"DPI", "DPI", "DPI"}, {"focusable"}, {kIncrease, kDecrease}},
        {QAccessible::PageTab,
         {"Gelişmiş ayarlar", "進階配置", "Advanced Settings"},
         {"checkable", "!checked"},
         {kPress}},
        {QAccessible::PageTab,
         {"Temel ayarlar", "基本配置", "Basic Settings"},
         {"checked"},
         {kPress}},
        {QAccessible::Button, {"Uygula", "套用", "Apply"}, {"focusable"}, {kPress}},
        {QAccessible::Button, {"Simge durumuna küçült", "最小化", "Minimise"}, {}, {kPress}},
        {QAccessible::StaticText, {"Fare bağlı", "滑鼠已連接", "Mouse connected"}, {}, {}},
        {QAccessible::List, {"Makro listesi", "巨集列表", "Macro List"}, {"invisible"}, {}},
        // The language box is a real widget among them: on Linux its name is the language
        // shown, and a label names the box.
        {QAccessible::ComboBox, {"TÜRKÇE", "繁體中文", "English"}, {}, {kShowMenu, kPress}},
    };
    const std::array<const char*, 3> languageLabel{"Dil", "語言", "Language"};
    // Each pass switches the whole window to one language and expects every row under that
    // language's name.
    for (size_t language = 0; language < kLanguages.size(); ++language) {
        m_test.controller().setLanguage(kLanguages[language]);
        expectControls(m_test.window(), language, rows);
        QAccessibleInterface* box =
            QAccessible::queryAccessibleInterface(m_test.window().LanguageCombo());
        // The language box must have exactly one label relation, whose name is the translated word
        // for language.
        const auto labels = box->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->text(QAccessible::Name),
                  QString::fromUtf8(languageLabel[language]));
    }
}

TEST_F(AccessibilityTest, MainWindowAdvancedPage)
{
    state().settings[Button4] = FunctionCode(ButtonFunction::Back);
    m_test.controller().showPage(Page::Advanced);
    // Two macros, so the list shows three items, the last being the free slot.
    FillLibrary(state().library, 2);
    const std::vector<Expected> rows{
        {QAccessible::Slider,
         {"İşaretçi hızı", "指標速度", "Pointer Speed"},
         {"visible"},
         {kIncrease, kDecrease}},
        {QAccessible::CheckBox,
         {"İşaretçi hassasiyetini artır", "增強指標的準確性", "Enhanced pointer precision"},
         {"focusable"},
         {kToggle}},
        {QAccessible::List,
         {"Makro listesi", "巨集列表", "Macro List"},
         {"visible", "focusable"},
         {}},
        {QAccessible::EditableText,
         {"Makro adı", "巨集名稱", "Macro name"},
         {},
         {QAccessibleActionInterface::setFocusAction()}},
        {QAccessible::ComboBox,
         {"Düğme 4: Geri", "按鍵 4: 後退", "Button 4: Back"},
         {"invisible"},
         {kPress, kShowMenu}},
    };
    for (size_t language = 0; language < kLanguages.size(); ++language) {
        m_test.controller().setLanguage(kLanguages[language]);
        expectControls(m_test.window(), language, rows);
    }
    // Looked up by its English name, English being the last language the loop set.
    QAccessibleInterface* macros = child(m_test.window(), QAccessible::List, "Macro List");
    ASSERT_NE(macros, nullptr);
    ASSERT_EQ(macros->childCount(), 3) << "two macros and the free slot";
    EXPECT_EQ(macros->child(1)->text(QAccessible::Name), QStringLiteral("m2"));
    EXPECT_EQ(macros->child(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(macros->indexOfChild(macros->child(2)), 2);
    EXPECT_TRUE(macros->child(0)->state().selected);
    EXPECT_FALSE(macros->child(2)->state().selected);
}

TEST_F(AccessibilityTest, ActionsThroughTheInterfacesChangeTheSettings)
{
    m_test.controller().setLanguage(Language::English);
    SettingsRecord& settings = state().settings;
    // Starting values chosen so each action's effect shows: light at 3, DPI index 1, breathing
    // off, single colour selected.
    settings[RLED] = 3;
    settings[XDpi] = 1;
    settings[Breathing] = 0;
    SelectRadio(settings, SingleColor);

    child(m_test.window(), QAccessible::RadioButton, "Colorful")
        ->actionInterface()
        ->doAction(kPress);
    EXPECT_EQ(settings[Colorful], 1);
    child(m_test.window(), QAccessible::CheckBox, "Breathing")
        ->actionInterface()
        ->doAction(kToggle);
    EXPECT_EQ(settings[Breathing], 1);

    QAccessibleInterface* light = child(m_test.window(), QAccessible::SpinBox, "Light 1 level");
    // Increase raises the setting from 3 to 4, and the interface's value and text both follow it.
    light->actionInterface()->doAction(kIncrease);
    EXPECT_EQ(settings[RLED], 4);
    EXPECT_EQ(light->valueInterface()->currentValue().toInt(), 4);
    EXPECT_EQ(light->text(QAccessible::Value), QStringLiteral("4"));

    QAccessibleInterface* dpi = child(m_test.window(), QAccessible::Slider, "DPI");
    // The slider's value is the DPI setting, with a maximum of 5, while its text shows the DPI:
    // setting 4 reads '4000'.
    EXPECT_EQ(dpi->valueInterface()->maximumValue().toInt(), 5);
    dpi->valueInterface()->setCurrentValue(4);
    EXPECT_EQ(settings[XDpi], 4);
    EXPECT_EQ(dpi->text(QAccessible::Value), QStringLiteral("4000"));

    child(m_test.window(), QAccessible::PageTab, "Advanced Settings")
        ->actionInterface()
        ->doAction(kPress);
    EXPECT_EQ(state().CurrentPage, Page::Advanced);

    // Focus announced as the keyboard moves it: the window's interface names its focused child.
    m_test.controller().focusControl(EnhancedPrecision, true);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&m_test.window());
    ASSERT_NE(face->focusChild(), nullptr);
    EXPECT_EQ(face->focusChild()->text(QAccessible::Name),
              QStringLiteral("Enhanced pointer precision"));
}

TEST_F(AccessibilityTest, MacroEditor)
{
    const std::vector<Expected> rows{
        {QAccessible::List,
         {"Kaydedilen olaylar", "已錄製的事件", "Recorded events"},
         {"focusable", "focused"},
         {}},
        {QAccessible::SpinBox, {"Gecikme", "延遲", "Delay"}, {"focusable"}, {kIncrease, kDecrease}},
        {QAccessible::CheckBox,
         {"Bastıktan sonra bekle", "按下後插入延時", "Delay after press"},
         {"checkable", "!checked"},
         {kToggle}},
        {QAccessible::Button, {"Sol düğme", "滑鼠左鍵", "Left button"}, {"focusable"}, {kPress}},
        {QAccessible::Button, {"Tamam", "確定", "OK"}, {"focusable"}, {kPress}},
        {QAccessible::Button, {"Kapat", "關閉", "Close"}, {}, {kPress}},
    };
    for (size_t language = 0; language < kLanguages.size(); ++language) {
        // A new editor for each language, built from an empty record; its events list must be
        // focused when it opens.
        CMacro editor(MacroRecord{}, context(kLanguages[language]));
        expectControls(editor, language, rows);
    }
    CMacro editor(MacroRecord{}, context(Language::English));
    QAccessibleInterface* list = child(editor, QAccessible::List, "Recorded events");
    EXPECT_EQ(list->text(QAccessible::Description),
              QStringLiteral("Every key is recorded. Shift+Esc: stop recording"));
    // Pressing the left button through its action records two events, taking the count from 0 to
    // 2.
    child(editor, QAccessible::Button, "Left button")->actionInterface()->doAction(kPress);
    EXPECT_EQ(editor.Record().eventCount, 2) << "a press and a release";
    child(editor, QAccessible::SpinBox, "Delay")->actionInterface()->doAction(kIncrease);
    // One increase adds exactly one to the initial delay.
    EXPECT_EQ(editor.Editor().DelayValue(), MacroEditor::kInitialDelay + 1);
    child(editor, QAccessible::CheckBox, "Delay after press")->actionInterface()->doAction(kToggle);
    EXPECT_EQ(editor.Editor().DelayAfterPress(), DelayCheck::On);
}

TEST_F(AccessibilityTest, MacroChooser)
{
    // Three macros give three items here, with no free slot as the main window's list has.
    FillLibrary(state().library, 3);
    const std::vector<Expected> rows{
        {QAccessible::List, {"Makro listesi", "巨集列表", "Macro List"}, {"focusable"}, {}},
        {QAccessible::Button, {"Tamam", "確定", "OK"}, {"focusable"}, {kPress}},
        {QAccessible::Button, {"İptal", "取消", "Cancel"}, {"focusable"}, {kPress}},
    };
    for (size_t language = 0; language < kLanguages.size(); ++language) {
        CChoice chooser(state().library, context(kLanguages[language]));
        expectControls(chooser, language, rows);
    }
    CChoice chooser(state().library, context(Language::English));
    QAccessibleInterface* macros = child(chooser, QAccessible::List, "Macro List");
    ASSERT_EQ(macros->childCount(), 3);
    EXPECT_EQ(macros->child(2)->text(QAccessible::Name), QStringLiteral("m3"));
    // Pressing OK through the interface accepts the dialog as a click would.
    child(chooser, QAccessible::Button, "OK")->actionInterface()->doAction(kPress);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

TEST_F(AccessibilityTest, KeyWindow)
{
    const std::vector<Expected> rows{
        {QAccessible::EditableText,
         {"Tuş kombinasyonu", "按鍵組合", "Key combination"},
         {"focusable", "focused"},
         {}},
        {QAccessible::Button, {"Tamam", "確定", "OK"}, {"focusable"}, {kPress}},
        {QAccessible::Button, {"İptal", "取消", "Cancel"}, {"focusable"}, {kPress}},
    };
    for (size_t language = 0; language < kLanguages.size(); ++language) {
        CSingleKey window(context(kLanguages[language]));
        expectControls(window, language, rows);
    }
    CSingleKey window(context(Language::English));
    // Pressing Cancel through the interface rejects the dialog.
    child(window, QAccessible::Button, "Cancel")->actionInterface()->doAction(kPress);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(AccessibilityTest, PopupMenusAndMessageBoxes)
{
    for (size_t language = 0; language < kLanguages.size(); ++language) {
        // Each language's function menu must expose one MenuItem per entry of the MainMenu model,
        // in the same order and with the same text.
        std::unique_ptr<CMyMenu> menu = BuildFunctionMenu(kLanguages[language], nullptr);
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu.get());
        ASSERT_NE(items, nullptr);
        const std::vector<MenuItem> model = MenuItems(MenuKind::MainMenu, kLanguages[language]);
        ASSERT_EQ(items->childCount(), static_cast<int>(model.size()));
        for (size_t index = 0; index < model.size(); ++index) {
            QAccessibleInterface* item = items->child(static_cast<int>(index));
            EXPECT_EQ(item->role(), QAccessible::MenuItem);
            EXPECT_EQ(item->text(QAccessible::Name), QString::fromStdString(model[index].text));
        }
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Caption"),
                    QStringLiteral("The settings are now in the mouse"), QMessageBox::Ok);
    box.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
    // Set if any direct child's name contains the message text; no particular child or role is
    // required.
    bool textFound = false;
    for (int index = 0; index < face->childCount(); ++index) {
        textFound |= face->child(index)
                         ->text(QAccessible::Name)
                         .contains(QStringLiteral("now in the mouse"));
    }
    EXPECT_TRUE(textFound);
}

} // namespace
} // namespace bexlan
