/*
 * Turns an upload's result into a message box, or into nothing when there is nothing to say.
 * DescribeApply tests the status code in a fixed order. Declined and no-mouse failures stay
 * silent, while a disconnect or a missing button-map interface gets the program's own text under
 * the shared failure caption. Anything else shows the transfer's own message.
 */
#include "control/apply_outcome.h"

#include "text/display_texts.h"

namespace bexlan {

namespace {

// Only settingsSent decides the line: true picks HalfWritten, false picks NothingWritten.
std::string whatTheMouseHolds(const ApplyResult& result, Language language)
{
    return std::string(AppText(
        result.settingsSent ? AppTextId::HalfWritten : AppTextId::NothingWritten, language));
}

} // namespace

std::optional<MessageBoxText> DescribeApply(const ApplyResult& result, Language language)
{
    const std::error_code code = result.status.code();
    // Silent only when the result also failed.
    if (!result.ok() && (code == Errc::NoMouse || code == Errc::Declined)) {
        return std::nullopt;
    }
    // Built once for the two program-text boxes below.
    const std::string failCaption(DisplayText(TextTable::MessageTable, MessageFail, language));
    if (code == Errc::Disconnected) {
        return MessageBoxText{
            std::string(AppText(AppTextId::MouseDisconnectedDuringApply, language)) + "\n" +
                whatTheMouseHolds(result, language),
            failCaption, MessageIcon::Error};
    }
    if (code == Errc::NoButtonMapInterface) {
        return MessageBoxText{
            std::string(AppText(AppTextId::NoButtonMapInterfaceApplied, language)), failCaption,
            MessageIcon::Warning};
    }
    // A result with no message gives no box, even one that failed.
    if (!result.message) {
        return std::nullopt;
    }
    MessageBoxText box{MessageText(*result.message, language),
                       MessageCaption(*result.message, language), result.message->icon};
    // Refused on the way: the mouse may hold part of it. Busy and too big never touched it,
    // and their messages say so.
    if (!result.ok() && code != Errc::MouseBusy && code != Errc::DoesNotFit) {
        box.text += "\n" + whatTheMouseHolds(result, language);
    }
    return box;
}

} // namespace bexlan
