// The owner-drawn popup menus: items, sizes, looks, and tracking on the main window.
#include "formats/profile.h"
#include "gui/popup_menu.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>

namespace bexlan {
namespace {

// Registered at static initialisation, so the Qt environment is up before any menu is built.
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// The three languages that each menu test runs through.
constexpr Language kLanguages[] = {Language::Turkish, Language::TraditionalChinese,
                                   Language::English};

// Returns null when the action has no submenu or its submenu is not a CMyMenu, since qobject_cast
// gives null in both cases.
CMyMenu* submenuOf(QAction* action)
{
    return qobject_cast<CMyMenu*>(action->menu());
}

// --- The menus as built -------------------------------------------------------------------

TEST(PopupMenus, EntriesAndSubmenusInEveryLanguage)
{
    for (Language language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        const auto menu = BuildFunctionMenu(language, nullptr);
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), 12);
        std::vector<int> submenuSizes;
        for (int i = 0; i < items.size(); ++i) {
            if (CMyMenu* submenu = submenuOf(items[i])) {
                // Only entries 8 to 10 open submenus, and they hold 11, 9 and 7 items in that
                // order.
                EXPECT_TRUE(i >= 8 && i <= 10) << i;
                submenuSizes.push_back(static_cast<int>(submenu->actions().size()));
                for (QAction* item : submenu->actions()) {
                    EXPECT_EQ(submenuOf(item), nullptr) << "one level of submenus only";
                }
            }
        }
        EXPECT_EQ(submenuSizes, (std::vector<int>{11, 9, 7}));
        EXPECT_EQ(BuildSaveMenu(language, nullptr)->actions().size(), 6);
    }
}

TEST(PopupMenus, ItemsCarryTheirCommandsAndTexts)
{
    const auto menu = BuildFunctionMenu(Language::English, nullptr);
    const QList<QAction*> items = menu->actions();
    EXPECT_EQ(CMyMenu::CommandOf(items[0]), 5001);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Left Button"));
    EXPECT_EQ(CMyMenu::CommandOf(items[7]), 5008);
    // Entry 8 opens a submenu, so it has no command of its own; a null action has none either.
    EXPECT_EQ(CMyMenu::CommandOf(items[8]), std::nullopt) << "a submenu entry sends nothing";
    EXPECT_EQ(items[10]->text(), QStringLiteral("Media"));
    EXPECT_EQ(CMyMenu::CommandOf(items[11]), 5012);
    QAction* volumeUp = submenuOf(items[10])->actions()[4];
    EXPECT_EQ(volumeUp->text(), QStringLiteral("Vol+"));
    // Submenu items carry commands from the same range: Vol+, item 4 of the media submenu, sends
    // 5037.
    EXPECT_EQ(CMyMenu::CommandOf(volumeUp), 5037);
    EXPECT_EQ(CMyMenu::CommandOf(nullptr), std::nullopt);

    const auto save = BuildSaveMenu(Language::Turkish, nullptr);
    EXPECT_EQ(save->actions()[0]->text(), QStringLiteral("Profili farklı kaydet"));
    // The save menu's six items run from 5040 at the top to 5045 at the bottom.
    EXPECT_EQ(CMyMenu::CommandOf(save->actions()[0]), 5040);
    EXPECT_EQ(CMyMenu::CommandOf(save->actions()[5]), 5045);
}

// Every item of a menu has one size: at least the menu's own (112 x 24, the save menu
// 73 x 24) and as wide as its widest text needs, so no item is cut.
TEST(PopupMenus, EveryItemHasTheMenusSizeWithoutFrameOrMargin)
{
    for (Language language : kLanguages) {
        const auto function = BuildFunctionMenu(language, nullptr);
        CMyMenu* media = submenuOf(function->actions()[10]);
        const auto save = BuildSaveMenu(language, nullptr);
        const std::pair<CMyMenu*, QSize> cases[] = {
            {function.get(), QSize(112, 24)},
            {media, QSize(112, 24)},
            {save.get(), QSize(73, 24)},
        };
        for (const auto& [menu, least] : cases) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(language) << " " << menu->objectName().toStdString());
            // MeasureItem gives the one size that every item shares: its height is fixed at 24,
            // and its width grows with the text.
            const QSize item = menu->MeasureItem();
            EXPECT_GE(item.width(), least.width());
            EXPECT_EQ(item.height(), least.height());
            const QList<QAction*> actions = menu->actions();
            // The menu is exactly its items stacked, so no frame or margin adds to the width or to
            // the 24-pixel rows.
            EXPECT_EQ(menu->sizeHint(), QSize(item.width(), 24 * static_cast<int>(actions.size())));
            const QFontMetrics metrics(menu->font());
            for (int i = 0; i < actions.size(); ++i) {
                EXPECT_EQ(menu->actionGeometry(actions[i]), QRect(QPoint(0, 24 * i), item)) << i;
                // The field inside the frame holds the whole text at the menu's own size.
                EXPECT_LE(metrics.horizontalAdvance(actions[i]->text().replace("&&", "&")),
                          item.width() - 3)
                    << actions[i]->text().toStdString();
            }
        }
    }
    // "Save Profile As" does not fit the save menu's 73 pixels: the menu grows for it.
    EXPECT_GT(BuildSaveMenu(Language::English, nullptr)->MeasureItem().width(), 73);
}

TEST(PopupMenus, FontIsSong12)
{
    const auto menu = BuildSaveMenu(Language::English, nullptr);
    EXPECT_EQ(menu->font().pixelSize(), 12);
    // The family is checked through QFontInfo, which names the font actually resolved rather than
    // the one asked for.
    EXPECT_TRUE(QFontInfo(menu->font()).family().contains(QStringLiteral("UMing")))
        << QFontInfo(menu->font()).family().toStdString();
}

// The pixels of `area` that are not the field colour: the text, smoothed, so each must be
// the field colour moved some way towards the text colour. -1 when one is not.
int textPixels(const QImage& image, const QRect& area, QRgb field, QRgb text)
{
    // The text is smoothed, so its edge pixels blend field and text. Each such pixel must lie on
    // the straight line between the two colours.
    const int from[3] = {qRed(field), qGreen(field), qBlue(field)};
    const int to[3] = {qRed(text), qGreen(text), qBlue(text)};
    // The channel that moves furthest tells how far each pixel has moved.
    int widest = 0;
    // The channel with the largest field-to-text difference gives the most precise position t. It
    // needs field and text to differ in at least one channel.
    for (int c = 1; c < 3; ++c) {
        if (std::abs(to[c] - from[c]) > std::abs(to[widest] - from[widest])) {
            widest = c;
        }
    }
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Alpha is masked off, so only the RGB channels are compared.
            if ((pixel & 0xFFFFFF) == (field & 0xFFFFFF)) {
                continue;
            }
            const int at[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
            // t is how far along the line the pixel sits. For a field of (0,0,0) and text of
            // (255,255,255), a pixel of (128,128,128) gives t of about 0.5, and every channel must
            // then be within 3 of 128. A pixel of (128,0,0) fails that check and makes the result
            // -1.
            const double t = double(at[widest] - from[widest]) / double(to[widest] - from[widest]);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(at[c] - (from[c] + t * (to[c] - from[c]))) > 3) {
                    return -1;
                }
            }
            ++count;
        }
    }
    return count;
}

TEST(PopupMenus, ItemsAreFramedAndTheSelectedOneStandsOut)
{
    const auto menu = BuildSaveMenu(Language::English, nullptr);
    // Polishing applies the style and font before the size hint is taken; the menu is then grabbed
    // at that size.
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    // Making item 1 active draws it selected, for the second group of probes.
    menu->setActiveAction(menu->actions()[1]);
    const QImage image = menu->grab().toImage();
    const int w = menu->MeasureItem().width();
    // Six items of 24 pixels each give 144.
    ASSERT_EQ(image.size(), QSize(w, 144));

    struct Probe {
        QPoint at;
        QRgb colour;
    };
    const Probe probes[] = {
        // Item 0: frame on every edge (1 pixel left and top, 2 right and bottom), black field.
        {{0, 0}, CMyMenu::kFrameColour},
        {{w - 1, 10}, CMyMenu::kFrameColour},
        {{w - 2, 10}, CMyMenu::kFrameColour},
        {{10, 22}, CMyMenu::kFrameColour},
        {{1, 1}, CMyMenu::kFieldColour},
        {{w - 3, 21}, CMyMenu::kFieldColour},
        // Item 1, selected: blue field.
        {{0, 24}, CMyMenu::kFrameColour},
        {{1, 25}, CMyMenu::kSelectedFieldColour},
        {{w - 3, 45}, CMyMenu::kSelectedFieldColour},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(image.pixel(probe.at) & 0xFFFFFF, probe.colour & 0xFFFFFF)
            << probe.at.x() << "," << probe.at.y();
    }
    // The texts: white on black, white on blue.
    EXPECT_GT(
        textPixels(image, QRect(1, 1, w - 3, 21), CMyMenu::kFieldColour, CMyMenu::kTextColour), 20);
    EXPECT_GT(textPixels(image, QRect(1, 25, w - 3, 21), CMyMenu::kSelectedFieldColour,
                         CMyMenu::kSelectedTextColour),
              20);
}

// --- Tracking on the main window ----------------------------------------------------------

// Keys for the popup menus that open while `action` runs; each step goes to the menu
// open at that moment, so Right moves into a submenu.
void whileMenuOpen(const std::vector<Qt::Key>& keys, const std::function<void()>& action,
                   QPoint* openedAt = nullptr)
{
    // The timer fires once an event loop runs, which is the popup's own loop opened by action. The
    // popup is looked up again for each key, so after Right the submenu gets the keys that follow.
    QTimer::singleShot(0, [keys, openedAt] {
        // The position is taken before any key is sent, so it is the first menu's top-left in
        // global coordinates.
        if (openedAt != nullptr && QApplication::activePopupWidget() != nullptr) {
            *openedAt = QApplication::activePopupWidget()->pos();
        }
        for (Qt::Key key : keys) {
            QWidget* popup = QApplication::activePopupWidget();
            // A failing ASSERT_NE returns only from the lambda, so a missing popup drops the
            // remaining keys.
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup, key);
        }
    });
    action();
}

// Gives count Down keys followed by then; downs(4, {Qt::Key_Return}) gives Down, Down, Down, Down,
// Return.
std::vector<Qt::Key> downs(int count, std::vector<Qt::Key> then)
{
    std::vector<Qt::Key> keys(static_cast<std::size_t>(count), Qt::Key_Down);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

// Each test starts its own window and clicks regions at their centres to open the menus.
class MenuTrackingTest : public testing::Test {
protected:
    void SetUp() override { m_test.start(); }
    void click(int region)
    {
        QTest::mouseClick(m_test.handle(), Qt::LeftButton, {}, CentreOf(region));
    }
    MainWindowState& state() { return m_test.state(); }

    TestWindow m_test;
};

TEST_F(MenuTrackingTest, VolumeUpChosenUnderSlot3)
{
    m_test.controller().setLanguage(Language::English);
    // A snapshot of every setting before the choice, to show that only Button4 changes.
    const auto before = std::make_unique<SettingsRecord>(state().settings);
    QPoint openedAt;
    // Vol+ is the fifth item of the eleventh entry, the media submenu.
    whileMenuOpen(
        downs(11, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                   Qt::Key_Return}),
        [this] { click(Button4); }, &openedAt);

    // 37 is Vol+'s command, 5037, less 5000.
    EXPECT_EQ(state().settings[Button4], 37);
    auto expected = std::make_unique<SettingsRecord>(*before);
    (*expected)[Button4] = 37;
    EXPECT_EQ(state().settings.RegionValues, expected->RegionValues);
    EXPECT_EQ(state().settings.KeyCombo, before->KeyCombo);
    EXPECT_EQ(state().settings.MacroImage, before->MacroImage);

    const Rect slot = RegionRect(Button4);
    // The function menu opens with its top-left 3 pixels left of the slot, level with the slot's
    // bottom.
    EXPECT_EQ(openedAt, m_test.window().mapToGlobal(QPoint(slot.left - 3, slot.bottom)));
}

TEST_F(MenuTrackingTest, EscapeClosesTheMenuWithoutAChoice)
{
    const auto before = state().settings.RegionValues;
    // Escape closes the menu with item 0 active but not chosen, so nothing changes.
    whileMenuOpen({Qt::Key_Down, Qt::Key_Escape}, [this] { click(Button6); });
    EXPECT_EQ(state().settings.RegionValues, before);
}

TEST_F(MenuTrackingTest, SaveSetting3)
{
    state().settings[Settings1] = 1;
    QPoint openedAt;
    // Four Downs from no active item choose item 3 of the save menu, which saves to profile slot
    // 3.
    whileMenuOpen(
        downs(4, {Qt::Key_Return}), [this] { click(SaveProfileButton); }, &openedAt);

    const std::filesystem::path file = m_test.paths().profile(3);
    EXPECT_EQ(file.filename(), "Setting3.ini");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Saving marks slot 3 alone and clears the other slot marks.
    for (Region slot : {Settings1, Settings2, Settings4, Settings5}) {
        EXPECT_EQ(state().settings[slot], 0) << slot;
    }
    EXPECT_EQ(state().settings[Settings3], 1);

    auto reread = std::make_unique<SettingsRecord>();
    auto library = std::make_unique<MacroLibrary>();
    // Reading the file back shows that the saved record carries its own slot mark.
    EXPECT_TRUE(
        LoadProfile(file, state().LanguageIndex, 0, BuiltInFactoryRecord(), *reread, *library));
    EXPECT_EQ((*reread)[Settings3], 1) << "the profile holds its own slot";

    const Rect button = RegionRect(SaveProfileButton);
    // The save menu opens above the button, 144 pixels up, the height of its six 24-pixel items.
    EXPECT_EQ(openedAt, m_test.window().mapToGlobal(QPoint(button.left, button.top - 144)));
}

} // namespace
} // namespace bexlan
