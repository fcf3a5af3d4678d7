#pragma once

#include "core/result.h"
#include "text/language_tables.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace bexlan {

// The program's own configuration between runs: a small INI file ("[Window]",
// "Language=en") in the user's configuration folder.

// The language last chosen in the window; nullopt when the file is missing, unreadable or
// names no language this program has.
std::optional<Language> ReadRememberedLanguage(const std::filesystem::path& file);

// Keeps `language` for the next start, with the rest of the file as it was. The folder is
// made when missing; the file is replaced atomically, so a failure leaves the old one whole.
Status RememberLanguage(const std::filesystem::path& file, Language language);

// Notices said once per user ("[Notices]", "PointerSettingsKeptHere=1"): whether `notice` was
// said already, and keeping that it was, with the rest of the file as it was.
bool NoticeShown(const std::filesystem::path& file, std::string_view notice);
Status RememberNoticeShown(const std::filesystem::path& file, std::string_view notice);

// The macro file last opened or saved in the window, which the next start opens again;
// nullopt when none is kept or the file is unreadable.
std::optional<std::filesystem::path> ReadRememberedMacroFile(const std::filesystem::path& file);

// Keeps `macroFile` for the next start, as RememberLanguage keeps the language; an empty path
// forgets it. A path the file cannot hold as one line of UTF-8 is refused.
Status RememberMacroFile(const std::filesystem::path& file, const std::filesystem::path& macroFile);

} // namespace bexlan
