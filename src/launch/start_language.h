#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "system/app_paths.h"
#include "text/language_tables.h"

namespace bexlan {

// The language of a locale name as the C library spells it ("tr_TR.UTF-8", "zh_TW.Big5"):
// Turkish for tr, Traditional Chinese for every zh (the one Chinese there is), English for
// everything else, "C", "POSIX" and "" included.
Language LocaleLanguage(std::string_view locale);

// The language of the desktop's locale for messages: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty, as the C library picks it.
Language DesktopLanguage(const EnvironmentLookup& environment);

// The language a window opens in: `given` (--lang, this run only), else the one last chosen
// in the window (kept in `configFile`), else `desktop`, so a first start speaks the
// desktop's language.
Language StartLanguage(const std::filesystem::path& configFile, std::optional<Language> given,
                       Language desktop);

} // namespace bexlan
