/*
 * Helpers for message boxes in the window's current language, plus the profile save, all going
 * through the controller's state and its prompts service. Texts come from two places: MessageTable
 * entries through DisplayText, and the program's own texts, filled with one argument through
 * FormatAppText. Both ShowDispatchMessage overloads end in showOwnText and differ only in where
 * the caption comes from. The two once-only warnings keep their flags in the window state.
 * SaveProfileAt reports a failure itself and still returns the status.
 */
#include "control/command_support.h"

#include "control/main_controller.h"
#include "control/prompts.h"
#include "dispatch/macro_buttons.h"
#include "formats/profile.h"
#include "text/display_texts.h"

#include <string>

namespace bexlan {

void ShowTableMessage(MainController& controller, int messageEntry, int captionEntry,
                      MessageIcon icon)
{
    // Both entries are resolved in the current language, so the caller passes only table indices.
    ShowMessage(controller.services().prompts, TableMessage(messageEntry, captionEntry, icon),
                controller.state().LanguageIndex);
}

namespace {

void showOwnText(MainController& controller, AppTextId text, std::string_view argument,
                 std::string_view caption, MessageIcon icon)
{
    const Language language = controller.state().LanguageIndex;
    // The argument is formatted into the text before the box is shown; the caption arrives already
    // resolved.
    controller.services().prompts.message(FormatAppText(text, language, argument), caption, icon);
}

} // namespace

void ShowDispatchMessage(MainController& controller, AppTextId text, std::string_view argument,
                         AppTextId caption, MessageIcon icon)
{
    showOwnText(controller, text, argument, AppText(caption, controller.state().LanguageIndex),
                icon);
}

void ShowDispatchMessage(MainController& controller, AppTextId text, std::string_view argument,
                         int captionEntry, MessageIcon icon)
{
    showOwnText(
        controller, text, argument,
        DisplayText(TextTable::MessageTable, captionEntry, controller.state().LanguageIndex), icon);
}

void WarnOfEmptyMacroButtons(MainController& controller)
{
    // No box at all when no macro button is empty; otherwise ButtonList names every empty one in a
    // single message.
    if (const std::vector<int> empty = EmptyMacroButtons(controller.state().settings);
        !empty.empty()) {
        ShowDispatchMessage(controller, AppTextId::MacroButtonsEmpty, ButtonList(empty),
                            AppTextId::WarningCaption, MessageIcon::Warning);
    }
}

Question ProgramQuestion(Language language, std::string text, AppTextId caption, AppTextId proceed,
                         AppTextId back)
{
    return Question{std::move(text), std::string(AppText(caption, language)),
                    std::string(AppText(proceed, language)), std::string(AppText(back, language))};
}

void ShowSaveFailure(MainController& controller, const Error& error)
{
    const Language language = controller.state().LanguageIndex;
    // The table's save-failed line comes first, then a newline and the error's own message, so the
    // reason always sits on its own line.
    const std::string text =
        std::string(DisplayText(TextTable::MessageTable, MessageFileSaveFailed, language)) + "\n" +
        error.message;
    controller.services().prompts.message(
        text, DisplayText(TextTable::MessageTable, MessageError, language), MessageIcon::None);
}

void ShowFileWarningOnce(MainController& controller, const Error& error)
{
    if (controller.state().FileWarningShown) {
        return;
    }
    // The flag is set before the box is shown, so every later call returns at the check above.
    controller.state().FileWarningShown = true;
    ShowDispatchMessage(controller, AppTextId::FileNotWritten, error.message,
                        AppTextId::WarningCaption, MessageIcon::Warning);
}

void ShowPointerWarningOnce(MainController& controller, const Error& error)
{
    if (controller.state().PointerWarningShown) {
        return;
    }
    // Kept apart from FileWarningShown: each kind of warning gets its own single showing.
    controller.state().PointerWarningShown = true;
    ShowDispatchMessage(controller, AppTextId::PointerSettingsNotChanged, error.message,
                        AppTextId::WarningCaption, MessageIcon::Warning);
}

void ShowRecoveredSaves(MainController& controller, const std::vector<RecoveredSave>& recovered)
{
    // One box per recovered save, in vector order; an empty vector shows nothing. Finished saves
    // list their files under an information icon, and the rest get the detail text under a warning
    // icon.
    for (const RecoveredSave& save : recovered) {
        if (save.outcome == RecoveredSave::Outcome::Finished) {
            ShowDispatchMessage(controller, AppTextId::InterruptedSaveFinished,
                                ListOfPaths(save.files), AppTextId::WarningCaption,
                                MessageIcon::Information);
        } else {
            ShowDispatchMessage(controller, AppTextId::InterruptedSaveNotFinished,
                                RecoveredSaveDetail(save), AppTextId::WarningCaption,
                                MessageIcon::Warning);
        }
    }
}

Status SaveProfileAt(MainController& controller, const std::filesystem::path& path)
{
    const MainWindowState& state = controller.state();
    Status saved = SaveProfile(path, state.settings, state.LanguageIndex);
    // The failed status is still returned, so the caller can tell that nothing was written.
    if (!saved) {
        ShowSaveFailure(controller, saved.error());
    }
    return saved;
}

} // namespace bexlan
