/*
 * Shared helpers for the main window's commands: they show message boxes in the window's current
 * language through services().prompts, build file dialog requests from the profile and macro
 * FileType descriptions, and save profiles with failure reporting. Texts come either from
 * MessageTable entries or from app texts formatted with one argument.
 */
#include "gui/command_support.h"

#include "formats/profile.h"
#include "gui/main_window.h"
#include "rules/file_rules.h"

namespace bexlan {

MacroWindowContext MacroContextOf(CBexlanDlg& window)
{
    const MainWindowServices& services = window.services();
    // Built on each call, so the macro windows get the language in use at that moment.
    return MacroWindowContext{services.skins, services.fonts, window.state().LanguageIndex};
}

void ShowTableMessage(CBexlanDlg& window, int messageEntry, int captionEntry, MessageIcon icon)
{
    ShowMessage(window.services().prompts, &window, TableMessage(messageEntry, captionEntry, icon),
                window.state().LanguageIndex);
}

namespace {

void showOwnText(CBexlanDlg& window, AppTextId text, std::string_view argument,
                 std::string_view caption, MessageIcon icon)
{
    const Language language = window.state().LanguageIndex;
    // The body is formatted with `argument`; the caption is taken as UTF-8.
    window.services().prompts.message(
        &window, QString::fromStdString(FormatAppText(text, language, argument)),
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), icon);
}

} // namespace

void ShowDispatchMessage(CBexlanDlg& window, AppTextId text, std::string_view argument,
                         AppTextId caption, MessageIcon icon)
{
    showOwnText(window, text, argument, AppText(caption, window.state().LanguageIndex), icon);
}

void ShowDispatchMessage(CBexlanDlg& window, AppTextId text, std::string_view argument,
                         int captionEntry, MessageIcon icon)
{
    showOwnText(window, text, argument,
                LookupText(TextTable::MessageTable, captionEntry, window.state().LanguageIndex),
                icon);
}

namespace {

QString latin1(std::string_view text)
{
    // The file type's strings are converted as Latin-1.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

FileDialogRequest dialogRequest(const FileType& type, FileDialogFlags flags)
{
    // Each request carries one filter, a description and a pattern.
    return FileDialogRequest{latin1(type.defaultExtension),
                             latin1(type.initialName),
                             {{latin1(type.filterDescription), latin1(type.filterPattern)}},
                             flags};
}

} // namespace

FileDialogRequest ProfileDialogRequest(FileDialogFlags flags)
{
    return dialogRequest(kProfileFileType, flags);
}

FileDialogRequest MacroDialogRequest(FileDialogFlags flags)
{
    return dialogRequest(kMacroFileType, flags);
}

void ShowSaveFailure(CBexlanDlg& window, const Error& error)
{
    const Language language = window.state().LanguageIndex;
    // The failure text, a line break, then the error's own message.
    const std::string text =
        std::string(LookupText(TextTable::MessageTable, MessageFileSaveFailed, language)) + "\n" +
        error.message;
    window.services().prompts.message(&window, QString::fromStdString(text),
                                      QString::fromStdString(std::string(LookupText(
                                          TextTable::MessageTable, MessageError, language))),
                                      MessageIcon::None);
}

void ShowFileWarningOnce(CBexlanDlg& window, const Error& error)
{
    if (window.state().FileWarningShown) {
        return;
    }
    window.state().FileWarningShown = true;
    ShowDispatchMessage(window, AppTextId::FileNotWritten, error.message, AppTextId::WarningCaption,
                        MessageIcon::Warning);
}

bool SaveProfileAt(CBexlanDlg& window, const std::filesystem::path& path)
{
    // The profile is written in the window's current language.
    const Status saved = SaveProfile(path, window.state().settings, window.state().LanguageIndex);
    if (saved) {
        return true;
    }
    // The message is shown here, so callers need only the false result.
    ShowSaveFailure(window, saved.error());
    return false;
}

} // namespace bexlan
