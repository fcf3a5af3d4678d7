/*
 * Reads and writes single values of the program's INI configuration through IniFile. Each call
 * loads the file anew with the Windows-1252 code page, so nothing is cached between calls. Readers
 * answer nullopt or false when the load fails. Every writer goes through rememberValue, which
 * creates the folder, starts from the existing file, sets one key and saves the whole file.
 */
#include "formats/app_config.h"

#include "formats/atomic_file.h"
#include "formats/ini_file.h"
#include "text/text_codec.h"

#include <string>
#include <system_error>

namespace bexlan {

namespace {

constexpr std::string_view kWindowSection = "Window";
constexpr std::string_view kLanguageKey = "Language";
constexpr std::string_view kMacroFileKey = "MacroFile";
constexpr std::string_view kNoticesSection = "Notices";

// Sets one value, with the rest of the file as it was.
Status rememberValue(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, std::string_view value)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return MakeError(error,
                         "cannot create " + QuotePath(file.parent_path()) + ": " + error.message());
    }
    // A file that cannot be read is written anew.
    Result<IniFile> loaded = IniFile::Load(file, CodePage::Windows1252);
    // When loading fails, a new ANSI IniFile is started, so the saved file then holds only this
    // value.
    IniFile config = loaded ? std::move(*loaded) : IniFile(TextEncoding::Ansi);
    if (Status set = config.SetString(section, key, value); !set) {
        return set;
    }
    return config.Save(file);
}

} // namespace

std::optional<Language> ReadRememberedLanguage(const std::filesystem::path& file)
{
    const Result<IniFile> config = IniFile::Load(file, CodePage::Windows1252);
    if (!config) {
        return std::nullopt;
    }
    return ParseLanguage(config->GetString(kWindowSection, kLanguageKey, ""));
}

Status RememberLanguage(const std::filesystem::path& file, Language language)
{
    // A plain word, always stored.
    return rememberValue(file, kWindowSection, kLanguageKey, LanguageCode(language));
}

std::optional<std::filesystem::path> ReadRememberedMacroFile(const std::filesystem::path& file)
{
    const Result<IniFile> config = IniFile::Load(file, CodePage::Windows1252);
    if (!config) {
        return std::nullopt;
    }
    const std::string path = config->GetString(kWindowSection, kMacroFileKey, "");
    // An empty value counts as nothing kept, which is how saving an empty path forgets the file.
    if (path.empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(path);
}

Status RememberMacroFile(const std::filesystem::path& file, const std::filesystem::path& macroFile)
{
    const std::string path = macroFile.string();
    // A carriage return or line feed would break the one-line value, so such paths, like non-UTF-8
    // ones, are refused before anything is written.
    const bool oneLine = path.find_first_of("\r\n") == std::string::npos;
    if (!IsValidUtf8(path) || !oneLine) {
        return MakeError(std::errc::invalid_argument,
                         QuotePath(macroFile) + " cannot be kept in " + QuotePath(file));
    }
    return rememberValue(file, kWindowSection, kMacroFileKey, path);
}

bool NoticeShown(const std::filesystem::path& file, std::string_view notice)
{
    const Result<IniFile> config = IniFile::Load(file, CodePage::Windows1252);
    // Only the exact value "1" counts; a missing key falls back to the empty default and reads as
    // not shown.
    return config && config->GetString(kNoticesSection, notice, "") == "1";
}

Status RememberNoticeShown(const std::filesystem::path& file, std::string_view notice)
{
    return rememberValue(file, kNoticesSection, notice, "1");
}

} // namespace bexlan
