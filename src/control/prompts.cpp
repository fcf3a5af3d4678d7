/*
 * Turns a file type's description into a dialog request for profile or macro files, and shows a
 * message value through Prompts in the chosen language.
 */
#include "control/prompts.h"

#include "dispatch/file_rules.h"

namespace bexlan {

namespace {

FileDialogRequest dialogRequest(const FileType& type, FileDialogFlags flags)
{
    // Each text is copied into an owned string. The type's description and pattern become the
    // request's only filter.
    return FileDialogRequest{
        std::string(type.defaultExtension),
        std::string(type.initialName),
        {{std::string(type.filterDescription), std::string(type.filterPattern)}},
        flags};
}

} // namespace

void ShowMessage(Prompts& prompts, const UserMessage& message, Language language)
{
    prompts.message(MessageText(message, language), MessageCaption(message, language),
                    message.icon);
}

FileDialogRequest ProfileDialogRequest(FileDialogFlags flags)
{
    return dialogRequest(kProfileFileType, flags);
}

FileDialogRequest MacroDialogRequest(FileDialogFlags flags)
{
    return dialogRequest(kMacroFileType, flags);
}

} // namespace bexlan
