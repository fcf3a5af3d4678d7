/*
 * Builds the main window's popup menus as lists of MenuItem. Each item pairs the window command it
 * sends with the FunctionNameTable entry whose text it shows in the chosen language. The function
 * menus take their members from MenuFunctions by group, the main menu places submenu titles among
 * its functions by code, and the save menu has one item per profile slot. MenuOfFunction and
 * SaveSlotFromCommand map codes and commands back to menus and slots.
 */
#include "dispatch/menu_model.h"

#include "text/display_texts.h"

namespace bexlan {

namespace {

constexpr int kItemHeight = 24;
constexpr int kFunctionItemWidth = 112;
constexpr int kSaveItemWidth = 73;

MenuItem functionItem(ButtonFunction function, Language language)
{
    // The command is the function's code above kFunctionCommandBase; the text comes from the
    // code's FunctionNameTable entry.
    const int code = FunctionCode(function);
    return MenuItem{
        FunctionCommand(function), FunctionNameEntry(code),
        std::string(DisplayText(TextTable::FunctionNameTable, FunctionNameEntry(code), language)),
        std::nullopt};
}

// Any title other than the base and advanced ones opens the media menu.
MenuKind submenuOfTitle(ButtonFunction title)
{
    switch (title) {
    case ButtonFunction::BaseCommand:
        return MenuKind::MenuBase;
    case ButtonFunction::AdvancedCommand:
        return MenuKind::MenuADVA;
    default:
        return MenuKind::MenuMedia;
    }
}

MenuGroup groupOf(MenuKind kind)
{
    switch (kind) {
    case MenuKind::MainMenu:
        return MenuGroup::MainMenu;
    case MenuKind::MenuBase:
        return MenuGroup::BaseCommand;
    case MenuKind::MenuADVA:
        return MenuGroup::AdvancedCommand;
    case MenuKind::MenuMedia:
        return MenuGroup::MediaCommand;
    case MenuKind::SaveMenu:
        // The save menu has no function group, so it falls to MenuGroup::None.
        break;
    }
    return MenuGroup::None;
}

} // namespace

MenuItemSize MenuItemSizeOf(MenuKind kind)
{
    return {kind == MenuKind::SaveMenu ? kSaveItemWidth : kFunctionItemWidth, kItemHeight};
}

std::vector<MenuItem> MenuItems(MenuKind kind, Language language)
{
    std::vector<MenuItem> items;
    if (kind == MenuKind::SaveMenu) {
        // The bound is inclusive: six items, for slots 0 to 5.
        for (int slot = 0; slot <= kProfileSlotCount; ++slot) {
            const int command = SaveCommand(slot);
            // Example: slot 2 gives command 5042 and text entry 42.
            const int entry = command - kFunctionCommandBase;
            items.push_back(
                {command, entry,
                 std::string(DisplayText(TextTable::FunctionNameTable, entry, language)),
                 std::nullopt});
        }
        return items;
    }
    if (kind == MenuKind::MainMenu) {
        // The submenu titles carry the codes 9-11, so by code they fall between "Macro" (8)
        // and "ButtonClose" (12).
        const auto titles = MenuFunctions(MenuGroup::SubmenuTitle);
        auto title = titles.begin();
        for (ButtonFunction function : MenuFunctions(MenuGroup::MainMenu)) {
            // Before each main-menu function, every title with a lower code not yet placed is put
            // in. With Macro (8) and ButtonClose (12), titles 9 to 11 land between them. A title
            // whose code is above the last main-menu function is never placed.
            for (; title != titles.end() && FunctionCode(*title) < FunctionCode(function);
                 ++title) {
                MenuItem entry = functionItem(*title, language);
                // Command 0 makes the entry open its submenu instead of sending a command.
                entry.command = 0;
                entry.submenu = submenuOfTitle(*title);
                items.push_back(std::move(entry));
            }
            items.push_back(functionItem(function, language));
        }
        return items;
    }
    for (ButtonFunction function : MenuFunctions(groupOf(kind))) {
        items.push_back(functionItem(function, language));
    }
    return items;
}

std::optional<MenuKind> MenuOfFunction(int32_t code)
{
    switch (FunctionMenuGroup(code)) {
    case MenuGroup::MainMenu:
        return MenuKind::MainMenu;
    case MenuGroup::BaseCommand:
        return MenuKind::MenuBase;
    case MenuGroup::AdvancedCommand:
        return MenuKind::MenuADVA;
    case MenuGroup::MediaCommand:
        return MenuKind::MenuMedia;
    case MenuGroup::None:
    // Titles and codes without a group have no item of their own, so they give nullopt.
    case MenuGroup::SubmenuTitle:
        break;
    }
    return std::nullopt;
}

std::optional<int> SaveSlotFromCommand(int command)
{
    // The inverse of SaveCommand: 5043 gives slot 3, while 5046 and anything below 5040 give
    // nullopt.
    const int slot = command - kSaveCommandBase;
    if (slot < 0 || slot > kProfileSlotCount) {
        return std::nullopt;
    }
    return slot;
}

} // namespace bexlan
