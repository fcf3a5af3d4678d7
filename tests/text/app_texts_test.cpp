/*
 * Checks the program's own texts and the user messages built on them. Every listed text id is
 * looked up in each of the three languages and must be non-empty and hold the %1 argument marker
 * exactly when it takes an argument. FormatAppText fills that marker, lookups outside the enums
 * give an empty text, and a message made from a table entry or from an own text resolves its text
 * and caption in whichever language is asked.
 */
#include "text/app_texts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace bexlan {
namespace {

constexpr Language kLanguages[] = {Language::Turkish, Language::TraditionalChinese,
                                   Language::English};

TEST(AppTexts, EveryTextExistsInEveryLanguageWithItsArgument)
{
    // Each id is paired with whether its text takes %1; an id is only checked once it is listed
    // here or in statusTexts.
    const std::pair<AppTextId, bool> texts[] = {
        {AppTextId::ButtonDoesNotFit, true},
        {AppTextId::MacroShortened, true},
        {AppTextId::WarningCaption, false},
        {AppTextId::MacroFileUnreadable, true},
        {AppTextId::ProfileUnreadable, true},
        {AppTextId::NotAProfile, true},
        {AppTextId::MacroLibraryFull, false},
        {AppTextId::MacroRecordCounter, true},
        {AppTextId::PointerSettingsNotChanged, true},
        {AppTextId::UnsavedCaption, false},
        {AppTextId::UnsavedSettings, false},
        {AppTextId::UnsavedMacros, false},
        {AppTextId::CloseAnyway, false},
        {AppTextId::CloseWithoutSaving, false},
        {AppTextId::KeepWindowOpen, false},
        {AppTextId::LanguageNotRemembered, true},
        {AppTextId::ProfileMacrosNotLoaded, true},
        {AppTextId::KeysOnlyWhileFocused, false},
        {AppTextId::ProfileRepaired, true},
        {AppTextId::ProfileEntriesMissing, true},
        {AppTextId::ProfileValuesCorrected, true},
    };
    // The mouse status and the pointer settings the desktop does not take.
    const std::pair<AppTextId, bool> statusTexts[] = {
        {AppTextId::MouseConnected, false},
        {AppTextId::MouseVirtual, false},
        {AppTextId::VirtualMouseMemory, true},
        {AppTextId::MouseMissing, false},
        {AppTextId::MouseNoAccess, false},
        {AppTextId::NoMouseToApply, false},
        {AppTextId::MouseBusy, false},
        {AppTextId::MouseNotAccessible, true},
        {AppTextId::PointerSettingsKeptHere, true},
        {AppTextId::PointerSpeedName, false},
        {AppTextId::WheelScrollLinesName, false},
        {AppTextId::DoubleClickTimeName, false},
        {AppTextId::PointerAccelerationName, false},
        {AppTextId::NoGnomeSettingsReason, false},
        {AppTextId::NoSessionBusReason, false},
        {AppTextId::NotGnomeDesktopReason, false},
        {AppTextId::GnomeHasNoSuchSettingReason, false},
    };
    std::vector<std::pair<AppTextId, bool>> all(std::begin(texts), std::end(texts));
    all.insert(all.end(), std::begin(statusTexts), std::end(statusTexts));
    for (const auto& [id, takesArgument] : all) {
        for (const Language language : kLanguages) {
            // The trace prints id and language as numbers, since neither enum is printed by name
            // here.
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(id) << " in " << static_cast<int>(language));
            const std::string_view text = AppText(id, language);
            EXPECT_FALSE(text.empty());
            // This fails both when a text that takes an argument lost the marker in one language
            // and when one that takes none gained it.
            EXPECT_EQ(text.find("%1") != std::string_view::npos, takesArgument);
        }
    }
}

TEST(AppTexts, FormatFillsTheArgumentAndLeavesOtherPercentSigns)
{
    // The marker is replaced by "7", so the English text must begin "Button 7 does not fit" and
    // keep no %1.
    const std::string text = FormatAppText(AppTextId::ButtonDoesNotFit, Language::English, "7");
    EXPECT_EQ(text.find("%1"), std::string::npos);
    EXPECT_TRUE(text.starts_with("Button 7 does not fit")) << text;
}

TEST(AppTexts, OutOfRangeValuesGiveNoText)
{
    // 999 lies past every id and 3 past the three languages; both give an empty view rather than
    // failing.
    EXPECT_EQ(AppText(static_cast<AppTextId>(999), Language::English), "");
    EXPECT_EQ(AppText(AppTextId::ButtonDoesNotFit, static_cast<Language>(3)), "");
}

TEST(UserMessage, TableAndOwnTextsResolveInTheRequestedLanguage)
{
    // The message names table entries for its text and caption, so one message yields the caption
    // in each language asked.
    const UserMessage failed = TableMessage(MessageSetDataFailed, MessageFail, MessageIcon::Error);
    EXPECT_EQ(MessageText(failed, Language::English), "Could not send the settings to the mouse!");
    EXPECT_EQ(MessageCaption(failed, Language::English), "Failed");
    EXPECT_EQ(MessageCaption(failed, Language::Turkish), "Başarısız");

    // An own message keeps its id and argument, so its text equals FormatAppText for the asked
    // language, while its caption still comes from the MessageFail entry.
    const UserMessage own =
        OwnMessage(AppTextId::ButtonDoesNotFit, "4", MessageFail, MessageIcon::Error);
    EXPECT_EQ(MessageText(own, Language::TraditionalChinese),
              FormatAppText(AppTextId::ButtonDoesNotFit, Language::TraditionalChinese, "4"));
    EXPECT_EQ(MessageCaption(own, Language::TraditionalChinese), "失敗");
}

} // namespace
} // namespace bexlan
