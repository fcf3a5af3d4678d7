/*
 * Turns a main-window region into its action: ActionOfRegion picks a case, and the handler changes
 * the window's MainWindowState (settings, library, macroList) and invalidates the regions it
 * touched. File actions ask for paths through services().prompts and report failures through the
 * command_support helpers. Function and save menu choices go to the MenuCommands member with the
 * slot they belong to. Uploads run through applySettings, whose result also decides whether OK may
 * end the window.
 */
#include "gui/click_dispatcher.h"

#include "device/transfer_sequences.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "gui/busy_cursor.h"
#include "gui/command_support.h"
#include "gui/command_windows.h"
#include "gui/main_window.h"
#include "rules/dispatch_rules.h"
#include "rules/file_rules.h"
#include "rules/macro_list_rules.h"
#include "system/app_paths.h"
#include "text/text_codec.h"

#include <QLineEdit>

namespace bexlan {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QPoint toQPoint(Point point)
{
    return QPoint(point.x, point.y);
}

} // namespace

// m_ownWindows is declared before m_windows, so it already exists when m_windows binds to it;
// m_commands comes last and gets the bound reference.
ClickDispatcher::ClickDispatcher(CBexlanDlg& window)
    : m_window(window), m_ownWindows(std::make_unique<QtCommandWindows>()),
      m_windows(*m_ownWindows), m_commands(window, m_windows)
{
}

// m_ownWindows stays null here; the caller owns `windows`.
ClickDispatcher::ClickDispatcher(CBexlanDlg& window, CommandWindows& windows)
    : m_window(window), m_windows(windows), m_commands(window, windows)
{
}

ClickDispatcher::~ClickDispatcher() = default;

void ClickDispatcher::dispatch(int region)
{
    // Out-of-range values, kNoRegion included, do nothing and repaint nothing.
    if (region < 0 || region >= kRegionCount) {
        return;
    }
    // WindowEnded skips the invalidation, because the window has already been accepted or
    // rejected.
    if (act(region) == AfterAction::Repaint) {
        // Also when nothing changed: a stepper at its limit, a cancelled dialog.
        m_window.invalidateRegion(region);
    }
}

ClickDispatcher::AfterAction ClickDispatcher::act(int region)
{
    MainWindowState& state = m_window.state();
    switch (ActionOfRegion(region)) {
    case RegionAction::None:
        break;
    case RegionAction::FunctionMenu:
        openFunctionMenu(region);
        break;
    case RegionAction::Radio:
    case RegionAction::Toggle:
    case RegionAction::Stepper:
        // Radio, toggle and stepper regions share one rule, which returns the regions to redraw.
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
        m_window.showMinimized();
        break;
    case RegionAction::Close:
    case RegionAction::Cancel:
        m_window.reject();
        return AfterAction::WindowEnded;
    case RegionAction::SwitchPage:
        // Dereferences PageOfTab without a check, so every SwitchPage region must map to a page.
        m_window.showPage(*PageOfTab(region));
        break;
    case RegionAction::Ok:
        // Settings that cannot be sent at all keep the window open, so the user can shorten
        // a macro instead of losing the changes; every other outcome ends the program.
        if (applySettings().status.code() == Errc::DoesNotFit) {
            break;
        }
        m_window.accept();
        return AfterAction::WindowEnded;
    case RegionAction::Apply:
        // The user has been told how the upload went.
        static_cast<void>(applySettings());
        break;
    case RegionAction::SelectSwatch:
        // The swatch choice depends on which swatch is currently selected.
        repaint(SelectSwatch(state.settings, state.SelectedSwatch, region));
        break;
    }
    return AfterAction::Repaint;
}

void ClickDispatcher::repaint(const ClickOutcome& outcome)
{
    // Only the regions the outcome names are redrawn; dispatch adds the clicked one.
    for (int region : outcome.repaint.regions()) {
        m_window.invalidateRegion(region);
    }
}

// The three regions that show the list and its state.
void ClickDispatcher::repaintMacroList()
{
    m_window.invalidateRegion(MacroListCaption);
    m_window.invalidateRegion(MacroStatus);
    m_window.invalidateRegion(MacroList);
}

void ClickDispatcher::openFunctionMenu(int slotRegion)
{
    // Menus open in screen coordinates: the window's origin is mapped to the screen, then offset
    // for the slot.
    const QPoint origin = m_window.mapToGlobal(QPoint(0, 0));
    const QPoint at = toQPoint(FunctionMenuPoint(slotRegion, Point{origin.x(), origin.y()}));
    const std::optional<int> command =
        m_windows.functionMenu(&m_window, at, m_window.state().LanguageIndex);
    // The command goes to the slot that opened the menu, wherever the pointer is now (Space
    // opens the menu of the last click while the pointer may rest on another slot).
    if (command) {
        m_commands.OnMenuCommand(*command, slotRegion);
    }
}

void ClickDispatcher::openSaveMenu()
{
    const QPoint origin = m_window.mapToGlobal(QPoint(0, 0));
    const QPoint at = toQPoint(SaveMenuPoint(Point{origin.x(), origin.y()}));
    const std::optional<int> command =
        m_windows.saveMenu(&m_window, at, m_window.state().LanguageIndex);
    if (command) {
        // Save menu commands always act as if from the save-profile button.
        m_commands.OnMenuCommand(*command, SaveProfileButton);
    }
}

void ClickDispatcher::renameMacro()
{
    // The new name is the name edit's current text; only the list is redrawn.
    RenameSelected(m_window.state().library, m_window.state().macroList,
                   m_window.NameEdit()->text().toStdString());
    m_window.invalidateRegion(MacroList);
}

void ClickDispatcher::selectMacro()
{
    // The chosen row's name goes into the name edit, so a rename starts from it.
    m_window.NameEdit()->setText(
        fromUtf8(SelectHotRow(m_window.state().library, m_window.state().macroList)));
    m_window.invalidateRegion(MacroStatus);
}

void ClickDispatcher::deleteMacro()
{
    const DeleteOutcome outcome =
        DeleteSelected(m_window.state().library, m_window.state().macroList);
    // The name edit changes only when the deletion supplies a new entry.
    if (outcome.nameEntry) {
        m_window.NameEdit()->setText(fromUtf8(*outcome.nameEntry));
    }
    repaintMacroList();
}

void ClickDispatcher::editMacro()
{
    MacroLibrary& library = m_window.state().library;
    MacroListView& view = m_window.state().macroList;
    // Whenever CanEditMacro refuses, the user is told the library is full.
    if (!CanEditMacro(library, view)) {
        ShowDispatchMessage(m_window, AppTextId::MacroLibraryFull, {}, MessageError,
                            MessageIcon::None);
        return;
    }
    const MacroRecord& selected =
        library.MacroSlots[static_cast<std::size_t>(SelectedSlot(library, view))];
    // The editor gets the selected record; the library is changed only when the edit is confirmed,
    // so a cancel leaves it as it was.
    const std::optional<MacroRecord> edited =
        m_windows.editMacro(&m_window, selected, MacroContextOf(m_window));
    if (!edited) {
        return;
    }
    StoreEditedMacro(library, view, *edited);
    repaintMacroList();
}

void ClickDispatcher::openMacroFile()
{
    const std::optional<std::filesystem::path> path = m_window.services().prompts.openFile(
        &m_window, MacroDialogRequest(FileDialogFlag::HideReadOnly));
    if (!path) {
        return;
    }
    MainWindowState& state = m_window.state();
    // Macro names are decoded with the code page of the current language.
    if (!OpenMacroFile(state.library, state.settings, path->string(),
                       CodePageForLanguage(state.LanguageIndex))) {
        ShowDispatchMessage(m_window, AppTextId::MacroFileUnreadable, {}, MessageError,
                            MessageIcon::None);
        return;
    }
    // A new library: its list starts at the top with the first macro selected.
    state.macroList = MacroListView{};
    // The name edit shows slot 0's entry, matching the reset view.
    m_window.NameEdit()->setText(fromUtf8(NameEntryText(state.library, 0)));
    repaintMacroList();
}

void ClickDispatcher::saveMacroFile()
{
    const MacroLibrary& library = m_window.state().library;
    // Without a file path nothing is saved or shown; Save As records a path first.
    if (library.MacroFilePath.empty()) {
        return;
    }
    // The macro file and its name file are replaced together or not at all.
    if (const Status saved = SaveMacroLibrary(library); saved) {
        ShowTableMessage(m_window, MessageFileSaved, MessageFinish, MessageIcon::None);
    } else {
        ShowSaveFailure(m_window, saved.error());
    }
    // The status area shows the file's name.
    m_window.invalidateRegion(MacroStatus);
}

void ClickDispatcher::saveMacroFileAs()
{
    const std::optional<std::filesystem::path> path = m_window.services().prompts.saveFile(
        &m_window,
        MacroDialogRequest(FileDialogFlag::HideReadOnly | FileDialogFlag::ExtensionDifferent));
    if (!path) {
        return;
    }
    // saveMacroFile returns early on an empty MacroFilePath, so the new path must be adopted
    // before the call.
    AdoptMacroFile(m_window.state().library, m_window.state().settings, path->string());
    saveMacroFile();
}

bool ClickDispatcher::loadProfile(const std::filesystem::path& path)
{
    MainWindowState& state = m_window.state();
    // The profile fills both settings and library, and is read with the current language and page.
    const Result<ProfileLoad> loaded =
        LoadProfile(path, state.LanguageIndex, static_cast<int>(state.CurrentPage), state.settings,
                    state.library);
    if (!loaded) {
        ShowDispatchMessage(m_window,
                            loaded.code() == Errc::NotAProfile ? AppTextId::NotAProfile
                                                               : AppTextId::ProfileUnreadable,
                            path.filename().string(), MessageError, MessageIcon::None);
        return false;
    }
    // Only a profile read from a file makes the library follow the profile's macro file.
    if (loaded->source == ProfileSource::File) {
        FollowProfileMacroFile(state.library, state.settings);
    }
    // The list view is reset only when the profile replaced the macros.
    if (loaded->macros == ProfileMacros::Loaded) {
        state.macroList = MacroListView{};
    }
    // A profile may change any setting, so the whole window is redrawn.
    m_window.invalidateAll();
    return true;
}

void ClickDispatcher::loadProfileSlot(int region)
{
    const int slot = *ProfileSlotOfRegion(region);
    // A missing profile file gives the factory values, and the slot is marked all the same.
    if (loadProfile(m_window.services().paths.profile(slot))) {
        // The slot is marked only after a successful load.
        repaint(MarkProfileSlot(m_window.state().settings, slot));
    }
}

void ClickDispatcher::loadProfileFromFile()
{
    const std::optional<std::filesystem::path> path = m_window.services().prompts.openFile(
        &m_window,
        ProfileDialogRequest(FileDialogFlag::HideReadOnly | FileDialogFlag::FileMustExist));
    if (path) {
        loadProfile(*path);
    }
}

void ClickDispatcher::loadFactoryProfile()
{
    // A successfully loaded factory profile is uploaded at once.
    if (loadProfile(m_window.services().paths.factoryProfile())) {
        static_cast<void>(applySettings());
    }
}

ApplyResult ClickDispatcher::applySettings()
{
    ApplyResult result;
    {
        // The busy cursor lasts only for the transfer, so it is gone before any message box
        // appears.
        const BusyCursor busy;
        TransferContext context = m_window.transferContext();
        result = ApplySettings(context, m_window.state().settings, PointerMode::Apply);
    }
    if (result.message) {
        ShowMessage(m_window.services().prompts, &m_window, *result.message,
                    m_window.state().LanguageIndex);
    }
    if (result.warning) {
        ShowFileWarningOnce(m_window, *result.warning);
    }
    // Returned so that OK can check for DoesNotFit.
    return result;
}

} // namespace bexlan
