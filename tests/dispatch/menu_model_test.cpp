/*
 * Tests the menu model: how many items each menu has in each language, the commands every menu
 * carries in order, and which main-menu entries open submenus under which titles. It also checks
 * the texts shown per language and that each function code belongs to exactly one menu. The
 * remaining tests cover item sizes and the save-slot command arithmetic. The helpers commands and
 * range build the command lists that the tests compare.
 */
#include "dispatch/menu_model.h"

#include <gtest/gtest.h>

#include <set>

namespace bexlan {
namespace {

// The sizes test runs in each of these three languages, and the counts it expects are the same for
// all of them.
constexpr Language kLanguages[] = {Language::Turkish, Language::TraditionalChinese,
                                   Language::English};

// Collects the command of each item in menu order, reading only the English menu.
std::vector<int> commands(MenuKind kind)
{
    std::vector<int> ids;
    for (const MenuItem& item : MenuItems(kind, Language::English)) {
        ids.push_back(item.command);
    }
    return ids;
}

// Both ends are included, so range(5013, 5023) gives 11 ids, one per item of the basic submenu.
std::vector<int> range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

TEST(MenuModel, SizesOfEveryMenuInEveryLanguage)
{
    for (Language language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        const auto main = MenuItems(MenuKind::MainMenu, language);
        // ASSERT rather than EXPECT because indexes 8 to 10 are used below, and a shorter main
        // menu would be indexed past its end.
        ASSERT_EQ(main.size(), 12u);
        EXPECT_EQ(MenuItems(*main[8].submenu, language).size(), 11u);
        EXPECT_EQ(MenuItems(*main[9].submenu, language).size(), 9u);
        EXPECT_EQ(MenuItems(*main[10].submenu, language).size(), 7u);
        EXPECT_EQ(MenuItems(MenuKind::SaveMenu, language).size(), 6u);
    }
}

TEST(MenuModel, CommandsInMenuOrder)
{
    std::vector<int> main = range(5001, 5008);
    // Items 0 to 7 carry 5001 to 5008, the three submenu entries carry 0, and the last item
    // carries 5012, so 5009 to 5011 appear in no menu.
    main.insert(main.end(), {0, 0, 0, 5012});
    EXPECT_EQ(commands(MenuKind::MainMenu), main);
    EXPECT_EQ(commands(MenuKind::MenuBase), range(5013, 5023));
    EXPECT_EQ(commands(MenuKind::MenuADVA), range(5024, 5032));
    EXPECT_EQ(commands(MenuKind::MenuMedia), range(5033, 5039));
    // These six commands are the save slots that SaveSlotFromCommand maps to 0 to 5.
    EXPECT_EQ(commands(MenuKind::SaveMenu), range(5040, 5045));
}

TEST(MenuModel, SubmenuEntriesOpenTheirMenusUnderTheirTitles)
{
    const auto main = MenuItems(MenuKind::MainMenu, Language::English);
    EXPECT_EQ(main[8].submenu, MenuKind::MenuBase);
    EXPECT_EQ(main[8].text, "Basic Commands");
    EXPECT_EQ(main[9].submenu, MenuKind::MenuADVA);
    EXPECT_EQ(main[9].text, "Advanced Commands");
    EXPECT_EQ(main[10].submenu, MenuKind::MenuMedia);
    EXPECT_EQ(main[10].text, "Media");
    // Indexes 0, 7 and 11 sample the plain entries on both sides of the submenu block.
    for (int i : {0, 7, 11}) {
        EXPECT_EQ(main[static_cast<std::size_t>(i)].submenu, std::nullopt);
    }
}

TEST(MenuModel, TextsAreTheFunctionNamesAsShownInTheLanguage)
{
    const std::tuple<MenuKind, std::size_t, Language, std::string_view> cases[] = {
        {MenuKind::MainMenu, 0, Language::English, "Left Button"},
        {MenuKind::MainMenu, 11, Language::English, "Disabled"},
        {MenuKind::MainMenu, 2, Language::Turkish, "Orta düğme"},
        {MenuKind::MainMenu, 6, Language::Turkish, "Klavye"},
        {MenuKind::MenuMedia, 4, Language::English, "Vol+"},
        {MenuKind::MenuMedia, 4, Language::TraditionalChinese, "音量+"},
        {MenuKind::MenuADVA, 3, Language::English, "Alt+Tab"},
        {MenuKind::SaveMenu, 0, Language::English, "Save Profile As"},
        {MenuKind::SaveMenu, 0, Language::Turkish, "Profili farklı kaydet"},
        {MenuKind::SaveMenu, 3, Language::English, "Save as Profile 3"},
    };
    // ASSERT_LT stops the test before a case with a bad index is used to index past the list.
    for (const auto& [kind, index, language, text] : cases) {
        const auto items = MenuItems(kind, language);
        ASSERT_LT(index, items.size());
        EXPECT_EQ(items[index].text, text);
    }
    // Every item names its FunctionNameTable entry, which is its command less 5000.
    for (MenuKind kind : {MenuKind::MenuBase, MenuKind::SaveMenu}) {
        for (const MenuItem& item : MenuItems(kind, Language::English)) {
            // For example, the first SaveMenu item has command 5040, so its textEntry must be 40.
            EXPECT_EQ(item.textEntry, item.command - 5000);
            EXPECT_FALSE(item.text.empty());
        }
    }
}

TEST(MenuModel, EveryFunctionCodeHasExactlyOneItem)
{
    std::set<int> seen;
    for (MenuKind kind :
         {MenuKind::MainMenu, MenuKind::MenuBase, MenuKind::MenuADVA, MenuKind::MenuMedia}) {
        for (const MenuItem& item : MenuItems(kind, Language::English)) {
            // Command 0 marks the submenu entries, which carry no function code and are skipped.
            if (item.command != 0) {
                // The second member of insert's result is false for a code already seen, so a
                // duplicate fails here and prints its command.
                EXPECT_TRUE(seen.insert(item.command - 5000).second) << item.command;
                EXPECT_EQ(MenuOfFunction(item.command - 5000), kind);
            }
        }
    }
    // 9 codes from the main menu (5001 to 5008 and 5012), plus 11, 9 and 7 from the three
    // submenus, gives 36.
    EXPECT_EQ(seen.size(), 36u);
    // Codes 9 to 11 are the gap in the main menu, and 40 is the first save command less 5000, so
    // save commands are not function codes.
    for (int code : {0, 9, 10, 11, 40}) {
        EXPECT_EQ(MenuOfFunction(code), std::nullopt) << code;
    }
}

TEST(MenuModel, ItemSizes)
{
    for (MenuKind kind :
         {MenuKind::MainMenu, MenuKind::MenuBase, MenuKind::MenuADVA, MenuKind::MenuMedia}) {
        EXPECT_EQ(MenuItemSizeOf(kind).width, 112);
        EXPECT_EQ(MenuItemSizeOf(kind).height, 24);
    }
    // Save items are narrower than the 112 of the other menus, and all five menus share the height
    // of 24.
    EXPECT_EQ(MenuItemSizeOf(MenuKind::SaveMenu).width, 73);
    EXPECT_EQ(MenuItemSizeOf(MenuKind::SaveMenu).height, 24);
}

TEST(MenuModel, SaveSlotsOfCommands)
{
    EXPECT_EQ(SaveSlotFromCommand(5040), 0);
    EXPECT_EQ(SaveSlotFromCommand(5045), 5);
    EXPECT_EQ(SaveSlotFromCommand(5039), std::nullopt);
    EXPECT_EQ(SaveSlotFromCommand(5046), std::nullopt);
    // Slot 3 gives 5040 + 3, which is the inverse of SaveSlotFromCommand.
    EXPECT_EQ(SaveCommand(3), 5043);
    // 5037 is the MenuMedia item at index 4, the one shown as "Vol+" in English above.
    EXPECT_EQ(FunctionCommand(ButtonFunction::VolumeUp), 5037);
}

} // namespace
} // namespace bexlan
