#include "control/click_dispatcher.h"

#include "control/command_support.h"
#include "control/command_windows.h"
#include "control/main_controller.h"
#include "control/main_view.h"
#include "control/prompts.h"
#include "dispatch/dispatch_rules.h"
#include "dispatch/file_rules.h"
#include "dispatch/macro_buttons.h"
#include "dispatch/macro_list_rules.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "system/app_paths.h"
#include "text/display_texts.h"
#include "text/text_codec.h"

namespace bexlan {

namespace {

// Menus open at points of the window; the window places them on the screen.
constexpr Point kWindowOrigin{0, 0};

} // namespace

ClickDispatcher::ClickDispatcher(MainController& controller, CommandWindows& windows)
    : m_controller(controller), m_windows(windows), m_commands(controller, windows)
{
}

void ClickDispatcher::dispatch(int region)
{
    if (region < 0 || region >= kRegionCount) {
        return;
    }
    if (act(region) == AfterAction::Repaint) {
        // Also when nothing changed: a stepper at its limit, a cancelled dialog.
        m_controller.view().invalidateRegion(region);
    }
}

ClickDispatcher::AfterAction ClickDispatcher::act(int region)
{
    MainWindowState& state = m_controller.state();
    switch (ActionOfRegion(region)) {
    case RegionAction::None:
        break;
    case RegionAction::FunctionMenu:
        openFunctionMenu(region);
        break;
    case RegionAction::Radio:
    case RegionAction::Toggle:
    case RegionAction::Stepper:
        repaint(ApplySettingsClick(state.settings, region));
        break;
    case RegionAction::RenameMacro:
        renameMacro();
        break;
    case RegionAction::OpenMacroFile:
        openMacroFile();
        break;
    case RegionAction::SaveMacroFile:
        saveMacroFile();
        break;
    case RegionAction::SaveMacroAs:
        saveMacroFileAs();
        break;
    case RegionAction::DeleteMacro:
        deleteMacro();
        break;
    case RegionAction::EditMacro:
        editMacro();
        break;
    case RegionAction::SelectMacro:
        selectMacro();
        break;
    case RegionAction::LoadProfileSlot:
        loadProfileSlot(region);
        break;
    case RegionAction::LoadProfileFile:
        loadProfileFromFile();
        break;
    case RegionAction::SaveMenu:
        openSaveMenu();
        break;
    case RegionAction::FactoryProfile:
        loadFactoryProfile();
        break;
    case RegionAction::Minimise:
        m_controller.view().minimise();
        break;
    case RegionAction::Close:
        // Changes that would be lost are the user's to give up; Cancel says so by itself.
        if (!m_controller.mayClose()) {
            break;
        }
        m_controller.view().end(WindowEnd::Rejected);
        return AfterAction::WindowEnded;
    case RegionAction::Cancel:
        // Cancel gives up unsent settings by its meaning, but not macros kept in no file.
        if (!m_controller.mayDiscard(UnsavedChanges{false, true}, AppTextId::CloseAnyway,
                                     AppTextId::CloseWithoutSaving)) {
            break;
        }
        m_controller.view().end(WindowEnd::Rejected);
        return AfterAction::WindowEnded;
    case RegionAction::SwitchPage:
        m_controller.showPage(*PageOfTab(region));
        break;
    case RegionAction::Ok:
        // Settings that cannot be sent at all keep the window open, so the user can shorten
        // a macro instead of losing the changes, as does a user who chose to keep the mouse
        // as it is; every other outcome ends the program.
        if (const std::error_code code = m_controller.upload().code();
            code == Errc::DoesNotFit || code == Errc::Declined) {
            break;
        }
        m_controller.view().end(WindowEnd::Accepted);
        return AfterAction::WindowEnded;
    case RegionAction::Apply:
        // The user has been told how the upload went.
        static_cast<void>(m_controller.upload());
        break;
    case RegionAction::SelectSwatch:
        repaint(SelectSwatch(state.settings, state.SelectedSwatch, region));
        break;
    }
    return AfterAction::Repaint;
}

void ClickDispatcher::repaint(const ClickOutcome& outcome)
{
    for (int region : outcome.repaint.regions()) {
        m_controller.view().invalidateRegion(region);
    }
}

void ClickDispatcher::repaintMacroList()
{
    MainView& view = m_controller.view();
    view.invalidateRegion(MacroListCaption);
    view.invalidateRegion(MacroStatus);
    view.invalidateRegion(MacroList);
}

void ClickDispatcher::openFunctionMenu(int slotRegion)
{
    const std::optional<int> command = m_windows.functionMenu(
        FunctionMenuPoint(slotRegion, kWindowOrigin), m_controller.state().LanguageIndex);
    // The command goes to the slot that opened the menu, wherever the pointer is now (a key
    // opens the focused row's menu while the pointer may rest on another slot).
    if (command) {
        m_commands.OnMenuCommand(*command, slotRegion);
    }
}

void ClickDispatcher::openSaveMenu()
{
    const std::optional<int> command =
        m_windows.saveMenu(SaveMenuPoint(kWindowOrigin), m_controller.state().LanguageIndex);
    if (command) {
        m_commands.OnMenuCommand(*command, SaveProfileButton);
    }
}

void ClickDispatcher::renameMacro()
{
    MainWindowState& state = m_controller.state();
    RenameSelected(state.library, state.macroList, m_controller.view().nameText());
    m_controller.view().invalidateRegion(MacroList);
}

bool ClickDispatcher::keepTypedName()
{
    MainWindowState& state = m_controller.state();
    if (!m_controller.view().nameTyped() ||
        !KeepTypedName(state.library, state.macroList, m_controller.view().nameText())) {
        return false;
    }
    m_controller.view().invalidateRegion(MacroList);
    return true;
}

void ClickDispatcher::showSelectedName()
{
    const MainWindowState& state = m_controller.state();
    m_controller.view().setNameText(
        NameEntryText(state.library, SelectedSlot(state.library, state.macroList)));
}

void ClickDispatcher::selectMacro()
{
    MainWindowState& state = m_controller.state();
    keepTypedName();
    m_controller.view().setNameText(SelectHotRow(state.library, state.macroList));
    m_controller.view().invalidateRegion(MacroStatus);
}

void ClickDispatcher::deleteMacro()
{
    MainWindowState& state = m_controller.state();
    const int selected = SelectedSlot(state.library, state.macroList);
    if (selected < MacroCountOf(state.library)) {
        // The buttons keep their own copy, but the list is where it is edited and chosen.
        const std::vector<int> users = ButtonsUsingMacro(
            state.settings, state.library.MacroSlots[static_cast<std::size_t>(selected)]);
        const Language language = state.LanguageIndex;
        if (!users.empty() &&
            !m_controller.services().prompts.ask(ProgramQuestion(
                language, FormatAppText(AppTextId::DeleteUsedMacro, language, ButtonList(users)),
                AppTextId::WarningCaption, AppTextId::DeleteMacroAnyway,
                AppTextId::KeepWindowOpen))) {
            return;
        }
    }
    static_cast<void>(DeleteSelected(state.library, state.macroList));
    // The entry always names the new selection: a name left from the deleted macro would be
    // taken for one typed for it.
    showSelectedName();
    repaintMacroList();
}

void ClickDispatcher::editMacro()
{
    MainWindowState& state = m_controller.state();
    if (!CanEditMacro(state.library, state.macroList)) {
        ShowDispatchMessage(m_controller, AppTextId::MacroLibraryFull, {}, MessageError,
                            MessageIcon::None);
        return;
    }
    // A name typed before recording is the new macro's.
    keepTypedName();
    const MacroRecord& selected =
        state.library
            .MacroSlots[static_cast<std::size_t>(SelectedSlot(state.library, state.macroList))];
    const std::optional<MacroRecord> edited = m_windows.editMacro(selected, state.LanguageIndex);
    if (!edited) {
        return;
    }
    StoreEditedMacro(state.library, state.macroList, *edited);
    showSelectedName();
    repaintMacroList();
}

void ClickDispatcher::openMacroFile()
{
    const std::optional<std::filesystem::path> path =
        m_controller.services().prompts.openFile(MacroDialogRequest(FileDialogFlag::HideReadOnly));
    if (!path) {
        return;
    }
    MainWindowState& state = m_controller.state();
    ShowRecoveredSaves(m_controller, FinishInterruptedSaves(std::span(&*path, 1)));
    if (const Status opened = OpenMacroFile(state.library, state.settings, path->string(),
                                            CodePageForLanguage(state.LanguageIndex));
        !opened) {
        ShowDispatchMessage(m_controller, AppTextId::MacroFileUnreadable, opened.message(),
                            MessageError, MessageIcon::None);
        return;
    }
    // A new library: its list starts at the top with the first macro selected.
    state.macroList = MacroListView{};
    m_controller.macrosKept();
    m_controller.rememberMacroFile();
    m_controller.view().setNameText(NameEntryText(state.library, 0));
    repaintMacroList();
}

void ClickDispatcher::saveMacroFile()
{
    keepTypedName();
    const MacroLibrary& library = m_controller.state().library;
    if (library.MacroFilePath.empty()) {
        // Nowhere to save yet: ask where, as "Save as" does.
        saveMacroFileAs();
        return;
    }
    // The macro file and its name file are replaced together or not at all.
    if (const Status saved = SaveMacroLibrary(library); saved) {
        m_controller.macrosKept();
        m_controller.rememberMacroFile();
        ShowTableMessage(m_controller, MessageFileSaved, MessageFinish, MessageIcon::None);
    } else {
        ShowSaveFailure(m_controller, saved.error());
    }
    // The status area shows the file's name.
    m_controller.view().invalidateRegion(MacroStatus);
}

void ClickDispatcher::saveMacroFileAs()
{
    const std::optional<std::filesystem::path> path = m_controller.services().prompts.saveFile(
        MacroDialogRequest(FileDialogFlag::HideReadOnly | FileDialogFlag::ExtensionDifferent));
    if (!path) {
        return;
    }
    MainWindowState& state = m_controller.state();
    AdoptMacroFile(state.library, state.settings, path->string());
    if (!state.library.MacroFilePath.empty()) {
        saveMacroFile();
    }
}

SettingsRecord ClickDispatcher::factoryRecord() const
{
    return ReadFactoryRecord(m_controller.services().paths.factoryProfile(),
                             m_controller.state().LanguageIndex);
}

Status ClickDispatcher::loadProfile(const std::filesystem::path& path,
                                    const SettingsRecord& factory)
{
    MainWindowState& state = m_controller.state();
    ShowRecoveredSaves(m_controller, FinishInterruptedProfileSaves(path, state.LanguageIndex));
    const Result<ProfileLoad> loaded =
        LoadProfile(path, state.LanguageIndex, static_cast<int>(state.CurrentPage), factory,
                    state.settings, state.library);
    if (!loaded) {
        // Not a profile: named by the file; unreadable: the reason names the file itself.
        if (loaded.code() == Errc::NotAProfile) {
            ShowDispatchMessage(m_controller, AppTextId::NotAProfile, QuotePath(path.filename()),
                                MessageError, MessageIcon::None);
        } else {
            ShowDispatchMessage(m_controller, AppTextId::ProfileUnreadable, loaded.message(),
                                MessageError, MessageIcon::None);
        }
        return loaded.error();
    }
    // A library that kept its macros keeps its file too: a later save must not write them
    // over the file that could not be read.
    if (loaded->source == ProfileSource::File && !loaded->macroError) {
        FollowProfileMacroFile(state.library, state.settings);
    }
    if (loaded->macros == ProfileMacros::Loaded) {
        // A new library, as an opened macro file gives: its first macro is selected.
        state.macroList = MacroListView{};
        m_controller.macrosKept();
        m_controller.view().setNameText(NameEntryText(state.library, 0));
    }
    m_controller.view().invalidateAll();
    if (loaded->repairs.any()) {
        ShowDispatchMessage(m_controller, AppTextId::ProfileRepaired,
                            ProfileRepairDetails(loaded->repairs, state.LanguageIndex),
                            AppTextId::WarningCaption, MessageIcon::Warning);
    }
    if (loaded->macroError) {
        ShowDispatchMessage(m_controller, AppTextId::ProfileMacrosNotLoaded,
                            loaded->macroError->message, AppTextId::WarningCaption,
                            MessageIcon::Warning);
    }
    return {};
}

bool ClickDispatcher::mayReplaceSettings(const std::filesystem::path& profile,
                                         const SettingsRecord& factory)
{
    // With nothing unsaved there is no question, and no reason to read the profile twice.
    if (!m_controller.unsavedChanges().any()) {
        return true;
    }
    // A profile that names a macro file replaces the macro list too.
    const bool macros = ProfileOpensMacroFile(profile, m_controller.state().LanguageIndex, factory);
    return m_controller.mayDiscard(UnsavedChanges{true, macros},
                                   macros ? AppTextId::LoadAnywayWithMacros : AppTextId::LoadAnyway,
                                   AppTextId::LoadWithoutApplying);
}

void ClickDispatcher::loadProfileSlot(int region)
{
    const int slot = *ProfileSlotOfRegion(region);
    const std::filesystem::path path = m_controller.services().paths.profile(slot);
    // A slot nothing was saved to would load the factory values over the user's changes.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        ShowDispatchMessage(m_controller, AppTextId::ProfileSlotEmpty,
                            WithoutPlacingSpaces(DisplayText(TextTable::RegionLabelTable, region,
                                                             m_controller.state().LanguageIndex)),
                            AppTextId::WarningCaption, MessageIcon::Information);
        return;
    }
    const SettingsRecord factory = factoryRecord();
    if (!mayReplaceSettings(path, factory)) {
        return;
    }
    if (loadProfile(path, factory)) {
        repaint(MarkProfileSlot(m_controller.state().settings, slot));
    }
}

void ClickDispatcher::loadProfileFromFile()
{
    const std::optional<std::filesystem::path> path = m_controller.services().prompts.openFile(
        ProfileDialogRequest(FileDialogFlag::HideReadOnly | FileDialogFlag::FileMustExist));
    if (!path) {
        return;
    }
    const SettingsRecord factory = factoryRecord();
    if (mayReplaceSettings(*path, factory)) {
        // The user has been told why a file did not load; nothing else follows the load.
        static_cast<void>(loadProfile(*path, factory));
    }
}

void ClickDispatcher::loadFactoryProfile()
{
    m_controller.restoreFactorySettings([this] {
        return loadProfile(m_controller.services().paths.factoryProfile(), factoryRecord()).ok();
    });
}

} // namespace bexlan
