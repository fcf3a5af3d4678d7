#include "control/main_controller.h"

#include "control/apply_outcome.h"
#include "control/click_dispatcher.h"
#include "control/command_support.h"
#include "control/main_view.h"
#include "control/prompts.h"
#include "dispatch/dispatch_rules.h"
#include "dispatch/file_rules.h"
#include "dispatch/macro_list_rules.h"
#include "dispatch/reload_rules.h"
#include "dispatch/slider_rules.h"
#include "dispatch/unsaved_changes.h"
#include "formats/app_config.h"
#include "formats/profile.h"
#include "launch/start_language.h"
#include "system/app_paths.h"
#include "system/pointer_settings.h"
#include "text/text_codec.h"

#include <string>
#include <string_view>

namespace bexlan {

namespace {

// The window looks busy for as long as this lives.
class BusyView {
public:
    explicit BusyView(MainView& view) : m_view(view) { m_view.setBusy(true); }
    ~BusyView() { m_view.setBusy(false); }
    BusyView(const BusyView&) = delete;
    BusyView& operator=(const BusyView&) = delete;

private:
    MainView& m_view;
};

bool reachable(MouseStatus status)
{
    return status == MouseStatus::Connected || status == MouseStatus::Virtual;
}

// A read that failed with the mouse there (refused, busy, without its second interface, or
// gone half-way): what the mouse holds is unknown, not absent.
bool foundButNotRead(const ReadBackResult& result)
{
    const std::error_code code = result.status.code();
    return !result.ok() && code != Errc::NoMouse && code != Errc::NoAccess;
}

// A question whose texts are all the program's own.
Question questionOf(Language language, AppTextId text, AppTextId caption, AppTextId proceed,
                    AppTextId keep)
{
    return ProgramQuestion(language, std::string(AppText(text, language)), caption, proceed, keep);
}

// Notices said once per user, kept in bexlan.conf.
constexpr std::string_view kPointerNotice = "PointerSettingsKeptHere";
constexpr std::string_view kNoMouseNotice = "TryVirtualMouse";
// The caption of a hint that is no warning: the program's name, in every language.
constexpr std::string_view kHintCaption = "Bexlan";

} // namespace

struct MainController::KeptState {
    SettingsRecord settings;
    MacroLibrary library;
};

struct MainController::StartSnapshot {
    SettingsRecord settings;
    MacroLibrary library;
};

MainController::MainController(const MainServices& services, MainView& view,
                               CommandWindows& windows)
    : m_services(services), m_view(view), m_state(std::make_unique<MainWindowState>()),
      m_device(services.backend), m_dispatcher(std::make_unique<ClickDispatcher>(*this, windows)),
      m_kept(std::make_unique<KeptState>())
{
}

MainController::~MainController() = default;

void MainController::initialise(std::optional<Language> language)
{
    MainWindowState& state = *m_state;
    state.CurrentPage = Page::Basic;
    state.Dragging = DragState::Idle;
    state.HotRegion = state.LastHotRegion = state.LastClickedRegion = kNoRegion;
    state.SelectedSwatch = 0;
    state.library.Clear();
    state.macroList = MacroListView{};
    ClearKeysAndMacros(state.settings);
    // Before anything is read: a factory profile whose language is unclear is read in it.
    state.LanguageIndex =
        StartLanguage(m_services.paths.configFile(), language, m_services.desktopLanguage);

    const ReadBackResult result = readMouse(state.settings, state.library);
    readFailed(result);
    if (result.ok()) {
        state.macroList = ListAfterReadBack(state.library);
    } else {
        const std::filesystem::path factoryProfile = m_services.paths.factoryProfile();
        ShowRecoveredSaves(*this,
                           FinishInterruptedProfileSaves(factoryProfile, state.LanguageIndex));
        // A factory profile that cannot be read leaves the built-in defaults in place.
        if (const Result<ProfileLoad> factory = LoadProfile(
                factoryProfile, state.LanguageIndex, static_cast<int>(state.CurrentPage),
                BuiltInFactoryRecord(), state.settings, state.library);
            factory && factory->macros == ProfileMacros::Loaded) {
            state.macroList = MacroListView{};
        }
    }
    TakePointerValues(state.settings, m_services.pointer.read());
    reopenMacroFile();
    // The entry names the selection, so that only what the user types counts as a new name.
    m_view.setNameText(NameEntryText(state.library, SelectedSlot(state.library, state.macroList)));
    settingsSent();
    macrosKept();

    if (state.mouseStatus == MouseStatus::NoAccess) {
        explainUnreachableMouse();
    } else if (state.mouseStatus == MouseStatus::NoMouse) {
        hintAtVirtualMouse();
    }
    if (!result.ok()) {
        m_startSnapshot = snapshot();
    } else {
        m_readSnapshot = snapshot();
    }
    // Removals are watched too: the status follows the mouse for the whole run.
    m_view.watchMouseArrivals(m_device.RegisterDeviceEvents());
    m_view.showPageControls(Page::Basic);
    m_view.showLanguage(state.LanguageIndex);
    m_view.invalidateAll();
}

ReadBackResult MainController::readMouse(SettingsRecord& settings, MacroLibrary& library)
{
    ReadBackResult result;
    {
        const BusyView busy(m_view);
        TransferContext context = transferContext();
        // The desktop's pointer settings are the user's: reading the mouse leaves them alone.
        result = ReadBackSettings(context, settings, library, PointerMode::Leave);
    }
    refreshMouseStatus();
    if (result.ok() && result.macrosDecoded) {
        m_view.setNameText(kNewMacroName);
    }
    if (result.warning) {
        ShowFileWarningOnce(*this, *result.warning);
    }
    return result;
}

TransferContext MainController::transferContext()
{
    return TransferContext{m_device,           m_services.pointer,
                           m_services.clock,   m_services.paths.downloadFile(),
                           m_services.backups, m_services.transferLock};
}

bool MainController::unchangedSinceStart() const
{
    return m_startSnapshot && SameSettingsForMouse(m_startSnapshot->settings, m_state->settings) &&
           SameMacros(m_startSnapshot->library, m_state->library);
}

std::unique_ptr<MainController::StartSnapshot> MainController::snapshot() const
{
    auto taken = std::make_unique<StartSnapshot>();
    taken->settings = m_state->settings;
    taken->library = m_state->library;
    return taken;
}

void MainController::refreshMouseStatus()
{
    MouseStatus status = ProbeMouse(m_services.backend);
    if (status == MouseStatus::Connected && m_services.virtualMouse) {
        status = MouseStatus::Virtual;
    }
    if (status != m_state->mouseStatus) {
        m_state->mouseStatus = status;
        m_view.invalidateAll();
    }
}

void MainController::explainUnreachableMouse()
{
    if (m_state->mouseStatus == MouseStatus::NoAccess) {
        const std::string commands = "'" + std::string(kUdevRuleInstallCommand) + "', '" +
                                     std::string(kUdevRuleReloadCommand) + "'";
        ShowDispatchMessage(*this, AppTextId::MouseNotAccessible, commands,
                            AppTextId::WarningCaption, MessageIcon::Warning);
    } else {
        ShowDispatchMessage(*this, AppTextId::NoMouseToApply, {}, AppTextId::WarningCaption,
                            MessageIcon::Warning);
    }
}

void MainController::mouseRemoved()
{
    refreshMouseStatus();
    // A mouse taken away while the window still shows what was read from it: the next one
    // plugged in (the same or another) is read as the first would have been.
    if (m_state->mouseStatus == MouseStatus::NoMouse && !m_startSnapshot && m_readSnapshot &&
        SameSettingsForMouse(m_readSnapshot->settings, m_state->settings) &&
        SameMacros(m_readSnapshot->library, m_state->library)) {
        m_startSnapshot = std::move(m_readSnapshot);
    }
}

void MainController::mouseArrived()
{
    refreshMouseStatus();
    if (!m_startSnapshot) {
        return;
    }
    if (!unchangedSinceStart()) {
        // The user has made this session's settings their own; a mouse plugged in now gets
        // them on Apply rather than overwriting them.
        m_startSnapshot.reset();
        return;
    }
    static_cast<void>(readIntoWindow());
}

void MainController::readFailed(const ReadBackResult& result)
{
    if (result.ok()) {
        return;
    }
    const Language language = m_state->LanguageIndex;
    if (foundButNotRead(result)) {
        m_state->MouseNotRead = true;
        m_view.invalidateAll();
    }
    if (!result.message) {
        return;
    }
    // The transfer's own words first, then what the window shows instead and how to read
    // again.
    std::string text = MessageText(*result.message, language);
    if (m_state->MouseNotRead) {
        text += "\n" + std::string(AppText(AppTextId::MouseFoundNotRead, language));
    }
    m_services.prompts.message(text, MessageCaption(*result.message, language),
                               result.message->icon);
}

void MainController::hintAtVirtualMouse()
{
    const std::filesystem::path config = m_services.paths.configFile();
    if (m_services.virtualMouse || NoticeShown(config, kNoMouseNotice)) {
        return;
    }
    // Not kept: said again at the next start, which is all that is lost.
    static_cast<void>(RememberNoticeShown(config, kNoMouseNotice));
    m_services.prompts.message(AppText(AppTextId::TryVirtualMouse, m_state->LanguageIndex),
                               kHintCaption, MessageIcon::Information);
}

void MainController::mouseStatusClicked()
{
    const Language language = m_state->LanguageIndex;
    if (m_state->mouseStatus == MouseStatus::NoMouse && !m_services.virtualMouse) {
        m_services.prompts.message(AppText(AppTextId::TryVirtualMouse, language), kHintCaption,
                                   MessageIcon::Information);
        return;
    }
    if (!reachable(m_state->mouseStatus) || !m_state->MouseNotRead) {
        return;
    }
    if (unsavedChanges().any() &&
        !m_services.prompts.ask(
            questionOf(language, AppTextId::ReadAgainQuestion, AppTextId::ReplaceUnreadCaption,
                       AppTextId::ReadAgainProceed, AppTextId::KeepWindowSettings))) {
        return;
    }
    static_cast<void>(readIntoWindow());
}

bool MainController::readIntoWindow()
{
    // Read into copies, so a failed read leaves nothing half-decoded behind.
    auto settings = std::make_unique<SettingsRecord>(m_state->settings);
    auto library = std::make_unique<MacroLibrary>();
    ClearKeysAndMacros(*settings);
    const ReadBackResult result = readMouse(*settings, *library);
    if (!result.ok()) {
        readFailed(result);
        return false;
    }
    TakePointerValues(*settings, m_services.pointer.read());
    KeepPage(*settings, m_state->settings);
    m_state->settings = std::move(*settings);
    m_state->library = std::move(*library);
    m_state->macroList = ListAfterReadBack(m_state->library);
    m_startSnapshot.reset();
    m_readSnapshot = snapshot();
    m_state->MouseNotRead = false;
    m_state->ReplaceUnreadAgreed = false;
    settingsSent();
    macrosKept();
    m_view.invalidateAll();
    return true;
}

Status MainController::upload(ReplaceQuestion question,
                              const std::optional<std::string>& backupName)
{
    MainWindowState& state = *m_state;
    const Language language = state.LanguageIndex;
    if (question == ReplaceQuestion::AskIfUnread && state.MouseNotRead &&
        !state.ReplaceUnreadAgreed && reachable(state.mouseStatus)) {
        if (!m_services.prompts.ask(questionOf(
                language, AppTextId::ReplaceUnreadQuestion, AppTextId::ReplaceUnreadCaption,
                AppTextId::ReplaceUnreadProceed, AppTextId::KeepCurrentSettings))) {
            return MakeError(Errc::Declined, "the mouse was left as it was");
        }
        state.ReplaceUnreadAgreed = true;
    }
    // The pointer notice is for users who changed a pointer setting since the start or the
    // last upload that went through, not for every Apply.
    const bool pointerChanged =
        PointerValuesFromRecord(m_kept->settings) != PointerValuesFromRecord(state.settings);
    WarnOfEmptyMacroButtons(*this);
    ApplyResult result;
    {
        const BusyView busy(m_view);
        TransferContext context = transferContext();
        result = ApplySettings(context, m_state->settings, PointerMode::Apply);
    }
    refreshMouseStatus();
    if (std::optional<MessageBoxText> box = DescribeApply(result, language)) {
        if (backupName) {
            box->text += "\n" + FormatAppText(AppTextId::BackupKept, language, *backupName);
        }
        m_services.prompts.message(box->text, box->caption, box->icon);
    } else if (result.status.code() == Errc::NoMouse) {
        explainUnreachableMouse();
    }
    if (result.warning) {
        ShowFileWarningOnce(*this, *result.warning);
    }
    const std::filesystem::path config = m_services.paths.configFile();
    if (result.pointerError) {
        ShowPointerWarningOnce(*this, *result.pointerError);
    } else if (const std::vector<DesktopGap> gaps = m_services.pointer.desktopGaps();
               !gaps.empty() && result.ok() && pointerChanged && !state.DesktopGapsShown &&
               !NoticeShown(config, kPointerNotice)) {
        // Taken by our store, not by the desktop: said once per user, as a refusal is once
        // per window, but apart from it, so that a refusal coming later is still said. Not
        // after a failure, which has a box of its own.
        state.DesktopGapsShown = true;
        static_cast<void>(RememberNoticeShown(config, kPointerNotice));
        ShowDispatchMessage(*this, AppTextId::PointerSettingsKeptHere,
                            DescribeDesktopGaps(gaps, language), AppTextId::WarningCaption,
                            MessageIcon::Warning);
    }
    if (result.ok()) {
        settingsSent();
        // The mouse holds what the window shows now.
        if (state.MouseNotRead) {
            state.MouseNotRead = false;
            state.ReplaceUnreadAgreed = false;
            m_view.invalidateAll();
        }
    }
    return result.status;
}

void MainController::restoreFactorySettings(const std::function<bool()>& loadFactoryProfile)
{
    const Language language = m_state->LanguageIndex;
    if (!m_services.prompts.ask(questionOf(language, AppTextId::FactoryQuestion,
                                           AppTextId::FactoryCaption, AppTextId::FactoryProceed,
                                           AppTextId::KeepCurrentSettings))) {
        return;
    }
    std::optional<std::string> backupName;
    if (m_services.backups != nullptr) {
        ReadBackResult read;
        {
            const BusyView busy(m_view);
            TransferContext context = transferContext();
            read = ReadReports(context);
        }
        refreshMouseStatus();
        std::optional<std::string> why;
        if (read.ok()) {
            Result<BackupEntry> saved = m_services.backups->save(
                DeviceBackup{read.report3, read.report4}, m_services.clock.wallTime());
            if (saved) {
                backupName = saved->name;
            } else {
                why = saved.message();
            }
        } else if (foundButNotRead(read)) {
            why = read.status.message();
        }
        // Without a mouse nothing of it is replaced, so there is nothing to keep.
        if (why && !m_services.prompts.ask(ProgramQuestion(
                       language, FormatAppText(AppTextId::FactoryWithoutBackup, language, *why),
                       AppTextId::FactoryCaption, AppTextId::FactoryProceed,
                       AppTextId::KeepCurrentSettings))) {
            return;
        }
    }
    if (loadFactoryProfile()) {
        // The user has been told how the upload went.
        static_cast<void>(upload(ReplaceQuestion::AlreadyAsked, backupName));
    }
}

UnsavedChanges MainController::unsavedChanges() const
{
    return UnsavedChanges{!SameSettingsForMouse(m_kept->settings, m_state->settings),
                          !SameMacros(m_kept->library, m_state->library)};
}

bool MainController::mayClose()
{
    return mayDiscard(unsavedChanges(), AppTextId::CloseAnyway, AppTextId::CloseWithoutSaving);
}

bool MainController::mayDiscard(UnsavedChanges lost, AppTextId question, AppTextId proceed)
{
    const UnsavedChanges unsaved = unsavedChanges();
    lost.settings = lost.settings && unsaved.settings;
    lost.macros = lost.macros && unsaved.macros;
    if (!lost.any()) {
        return true;
    }
    const Language language = m_state->LanguageIndex;
    std::string text;
    if (lost.settings) {
        text += std::string(AppText(AppTextId::UnsavedSettings, language)) + "\n";
    }
    if (lost.macros) {
        text += std::string(AppText(AppTextId::UnsavedMacros, language)) + "\n";
    }
    text += "\n" + std::string(AppText(question, language));
    return m_services.prompts.ask(ProgramQuestion(
        language, std::move(text), AppTextId::UnsavedCaption, proceed, AppTextId::KeepWindowOpen));
}

void MainController::reopenMacroFile()
{
    MainWindowState& state = *m_state;
    const std::filesystem::path config = m_services.paths.configFile();
    const std::optional<std::filesystem::path> remembered = ReadRememberedMacroFile(config);
    // A file the factory profile names is the one this start shows.
    if (!remembered || !state.library.MacroFilePath.empty()) {
        return;
    }
    if (const Status opened = OpenMacroFile(state.library, state.settings, remembered->string(),
                                            CodePageForLanguage(state.LanguageIndex));
        !opened) {
        // Asking again at every start would not bring it back.
        static_cast<void>(RememberMacroFile(config, {}));
        ShowDispatchMessage(*this, AppTextId::MacroLibraryNotReopened, opened.message(),
                            AppTextId::WarningCaption, MessageIcon::Warning);
        return;
    }
    state.macroList = MacroListView{};
}

void MainController::rememberMacroFile()
{
    // The macros are in their file whatever happens here; only the next start would not
    // find it by itself, which is no reason to trouble the user.
    static_cast<void>(
        RememberMacroFile(m_services.paths.configFile(), m_state->library.MacroFilePath));
}

void MainController::settingsSent()
{
    m_kept->settings = m_state->settings;
}

void MainController::macrosKept()
{
    m_kept->library = m_state->library;
}

void MainController::pointerAt(int region, Point pos)
{
    const RepaintList changed = HoverMacroList(m_state->library, m_state->macroList, region, pos.y);
    for (int list : changed.regions()) {
        m_view.invalidateRegion(list);
    }
}

void MainController::release(int region, Point pos)
{
    if (const std::optional<Slider> slider = SliderOfTrack(region)) {
        m_state->settings.RegionValues[static_cast<size_t>(slider->value)] =
            SliderValueAt(*slider, pos.x);
        m_view.invalidateRegion(slider->track);
        m_view.invalidateRegion(slider->value);
        return;
    }
    m_dispatcher->dispatch(region);
    if (region < kNoRegion) {
        m_state->LastClickedRegion = region;
    }
}

bool MainController::wheel(int delta)
{
    if (delta != 0 && stepUnderPointer(delta)) {
        return true;
    }
    if (m_state->HotRegion != MacroList || delta == 0) {
        return false;
    }
    if (ScrollMacroList(m_state->library, m_state->macroList, delta)) {
        m_view.invalidateRegion(MacroList);
    }
    return true;
}

void MainController::repeatLastClick()
{
    if (m_state->LastClickedRegion < kNoRegion) {
        m_dispatcher->dispatch(m_state->LastClickedRegion);
    }
}

void MainController::showPage(Page page)
{
    m_state->CurrentPage = page;
    m_view.showPageControls(page);
    SelectRadio(m_state->settings, BasicPage + static_cast<int>(page));
    m_view.invalidateAll();
}

void MainController::setLanguage(Language language)
{
    m_state->LanguageIndex = language;
    m_view.showLanguage(language);
    m_view.invalidateAll();
}

void MainController::chooseLanguage(Language language)
{
    m_state->LanguageIndex = language;
    // The choice already shows it; the name entry may hold a text of the old language.
    m_view.showLanguage(language);
    m_view.invalidateAll();
    if (const Status kept = RememberLanguage(m_services.paths.configFile(), language); !kept) {
        ShowDispatchMessage(*this, AppTextId::LanguageNotRemembered, kept.message(),
                            AppTextId::WarningCaption, MessageIcon::Warning);
    }
}

} // namespace bexlan
