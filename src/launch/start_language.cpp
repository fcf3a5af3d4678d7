/*
 * Chooses the language a window starts in: a command-line choice first, then the choice remembered
 * in the config file, then the desktop locale.
 */
#include "launch/start_language.h"

#include "formats/app_config.h"

namespace bexlan {

Language LocaleLanguage(std::string_view locale)
{
    // The language is what comes before the territory, code set and modifier.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code == "tr") {
        return Language::Turkish;
    }
    if (code == "zh") {
        return Language::TraditionalChinese;
    }
    return Language::English;
}

Language DesktopLanguage(const EnvironmentLookup& environment)
{
    for (const std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const std::optional<std::string> value = environment(name); value && !value->empty()) {
            return LocaleLanguage(*value);
        }
    }
    return Language::English;
}

Language StartLanguage(const std::filesystem::path& configFile, std::optional<Language> given,
                       Language desktop)
{
    if (given) {
        return *given;
    }
    // When ReadRememberedLanguage gives nothing, the desktop's language is used.
    return ReadRememberedLanguage(configFile).value_or(desktop);
}

} // namespace bexlan
