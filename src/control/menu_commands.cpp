#include "control/menu_commands.h"

#include "control/command_support.h"
#include "control/command_windows.h"
#include "control/main_controller.h"
#include "control/main_view.h"
#include "control/prompts.h"
#include "dispatch/dispatch_rules.h"
#include "dispatch/menu_model.h"
#include "formats/macro_conversion.h"
#include "system/app_paths.h"

#include <string>

namespace bexlan {

MenuCommands::MenuCommands(MainController& controller, CommandWindows& windows)
    : m_controller(controller), m_windows(windows)
{
}

void MenuCommands::OnMenuCommand(int id, int target)
{
    if (target >= Button2 && target <= Button10) {
        assignFunction(target, id);
    } else if (target == SaveProfileButton) {
        saveProfile(id);
    }
}

void MenuCommands::assignFunction(int slotRegion, int id)
{
    const std::optional<ButtonFunction> function = FunctionFromCommand(id);
    if (!function) {
        return;
    }
    switch (*function) {
    case ButtonFunction::Keyboard:
        captureKeyCombination(slotRegion);
        break;
    case ButtonFunction::Macro:
        chooseMacro(slotRegion);
        break;
    default:
        // The slot's key combination and macro stay, ready for when it gets them back.
        m_controller.state().settings.RegionValues[static_cast<std::size_t>(slotRegion)] =
            FunctionCode(*function);
        break;
    }
}

void MenuCommands::captureKeyCombination(int slotRegion)
{
    const std::optional<KeyCombination> keys =
        m_windows.keyCombination(m_controller.state().LanguageIndex);
    if (!keys || (*keys)[0] == kNoKey) {
        return;
    }
    SettingsRecord& settings = m_controller.state().settings;
    settings.KeyCombo[static_cast<std::size_t>(slotRegion)] = *keys;
    settings.RegionValues[static_cast<std::size_t>(slotRegion)] =
        FunctionCode(ButtonFunction::Keyboard);
}

void MenuCommands::chooseMacro(int slotRegion)
{
    MainWindowState& state = m_controller.state();
    const std::optional<MacroRecord> macro =
        m_windows.chooseMacro(state.library, state.LanguageIndex);
    // An empty macro would turn the button off on the mouse.
    if (!macro || macro->eventCount == 0) {
        return;
    }
    state.settings.RegionValues[static_cast<std::size_t>(slotRegion)] =
        FunctionCode(ButtonFunction::Macro);
    // Region r shows button r + 1, whose records sit at index r.
    const MacroImageConversion sent = AssignMacroImage(state.settings, slotRegion, *macro);
    if (sent.leftOutEvents > 0) {
        ShowDispatchMessage(m_controller, AppTextId::MacroShortened, LeftOutEventNumbers(sent),
                            AppTextId::WarningCaption, MessageIcon::Warning);
    }
}

void MenuCommands::saveProfile(int id)
{
    const std::optional<int> slot = SaveSlotFromCommand(id);
    if (!slot) {
        return;
    }
    std::optional<std::filesystem::path> path;
    if (*slot != 0) {
        path = m_controller.services().paths.profile(*slot);
    } else {
        path = m_controller.services().prompts.saveFile(
            ProfileDialogRequest(FileDialogFlag::HideReadOnly));
    }
    if (!path) {
        return;
    }
    // The file holds its own pill lit, so the pill is set before the save; the user sees it
    // lit only once the file is written, and a failed save puts the pills back as they were.
    SettingsRecord& settings = m_controller.state().settings;
    const auto before = settings.RegionValues;
    const ClickOutcome marked = MarkProfileSlot(settings, *slot);
    if (!SaveProfileAt(m_controller, *path)) {
        settings.RegionValues = before;
        return;
    }
    for (int region : marked.repaint.regions()) {
        m_controller.view().invalidateRegion(region);
    }
    m_controller.view().invalidateRegion(QuickSetupCaption);
}

} // namespace bexlan
