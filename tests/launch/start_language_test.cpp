// The language a window starts in: --lang, else the one chosen in the window before, else the
// desktop's locale.
#include "formats/app_config.h"
#include "launch/start_language.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace bexlan {
namespace {

// Builds an EnvironmentLookup over a fixed map, so tests set locale variables without touching the
// process environment. std::less<> lets find take the string_view name directly, and a name not in
// the map yields nullopt.
EnvironmentLookup environmentOf(std::map<std::string, std::string, std::less<>> variables)
{
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        if (it == variables.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

TEST(StartLanguageTest, AFirstStartSpeaksTheLocalesLanguage)
{
    // Only the language code decides; territory, codeset and modifier are ignored, so zh_CN still
    // gives Traditional Chinese. C, POSIX, an empty string and unlisted languages give English,
    // and "trv" must not match by its "tr" prefix.
    const std::pair<std::string_view, Language> cases[] = {
        {"C", Language::English},
        {"POSIX", Language::English},
        {"", Language::English},
        {"C.UTF-8", Language::English},
        {"tr_TR.UTF-8", Language::Turkish},
        {"tr", Language::Turkish},
        {"tr_CY", Language::Turkish},
        {"zh_TW.Big5", Language::TraditionalChinese},
        {"zh_CN.UTF-8", Language::TraditionalChinese},
        {"zh_HK", Language::TraditionalChinese},
        {"en_GB", Language::English},
        {"en_US.UTF-8", Language::English},
        {"de_DE@euro", Language::English},
        // Another language whose code begins with the same letters.
        {"trv_TW", Language::English},
    };
    // Each locale is checked twice: through LocaleLanguage, and end to end as LANG through
    // DesktopLanguage and StartLanguage. The config file is never written there, so the desktop
    // language decides.
    ScratchDir dir;
    const std::filesystem::path config = dir.path() / "bexlan.conf";
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LocaleLanguage(locale), language) << locale;
        EXPECT_EQ(StartLanguage(config, std::nullopt,
                                DesktopLanguage(environmentOf({{"LANG", std::string(locale)}}))),
                  language)
            << locale;
    }
}

TEST(StartLanguageTest, TheFirstLocaleVariableSetAndNotEmptyCounts)
{
    struct Case {
        std::map<std::string, std::string, std::less<>> variables;
        Language language;
    };
    // Variables are read in the order LC_ALL, LC_MESSAGES, LANG. An empty value is skipped as if
    // unset, but "C" counts and gives English rather than falling through. Other LC_ categories
    // are ignored, and no variables at all give English.
    const Case cases[] = {
        {{}, Language::English},
        {{{"LC_ALL", "tr_TR.UTF-8"}, {"LC_MESSAGES", "zh_TW"}, {"LANG", "en_US"}},
         Language::Turkish},
        {{{"LC_MESSAGES", "zh_TW"}, {"LANG", "tr_TR"}}, Language::TraditionalChinese},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "tr_TR"}}, Language::Turkish},
        // Only the messages' category counts, not the others.
        {{{"LC_CTYPE", "tr_TR"}, {"LC_TIME", "zh_TW"}}, Language::English},
        {{{"LC_ALL", "C"}, {"LANG", "tr_TR"}}, Language::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopLanguage(environmentOf(c.variables)), c.language);
    }
}

TEST(StartLanguageTest, TheLanguageChosenInTheWindowWinsOverTheLocale)
{
    ScratchDir dir;
    const std::filesystem::path config = dir.path() / "bexlan.conf";
    // With nothing remembered, the desktop language passed in is returned as is.
    EXPECT_EQ(StartLanguage(config, std::nullopt, Language::TraditionalChinese),
              Language::TraditionalChinese);
    // A remembered language beats every desktop language. --lang beats the remembered one without
    // being stored, since the next loop pass again expects English.
    ASSERT_TRUE(RememberLanguage(config, Language::English));
    for (const Language desktop :
         {Language::Turkish, Language::TraditionalChinese, Language::English}) {
        EXPECT_EQ(StartLanguage(config, std::nullopt, desktop), Language::English);
        // --lang wins over both, for this run only.
        EXPECT_EQ(StartLanguage(config, Language::Turkish, desktop), Language::Turkish);
    }
    // Remembering again replaces the earlier choice.
    ASSERT_TRUE(RememberLanguage(config, Language::TraditionalChinese));
    EXPECT_EQ(StartLanguage(config, std::nullopt, Language::Turkish), Language::TraditionalChinese);
}

} // namespace
} // namespace bexlan
