#include "formats/app_config.h"

#include "formats/atomic_file.h"
#include "formats/ini_file.h"

#include <string>
#include <system_error>

namespace bexlan {

namespace {

constexpr std::string_view kWindowSection = "Window";
constexpr std::string_view kLanguageKey = "Language";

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
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return MakeError(error,
                         "cannot create " + QuotePath(file.parent_path()) + ": " + error.message());
    }
    // A file that cannot be read is written anew.
    Result<IniFile> loaded = IniFile::Load(file, CodePage::Windows1252);
    IniFile config = loaded ? std::move(*loaded) : IniFile(TextEncoding::Ansi);
    // Both names are plain words, always stored.
    config.SetString(kWindowSection, kLanguageKey, LanguageCode(language)).value();
    return config.Save(file);
}

namespace {

constexpr std::string_view kNoticesSection = "Notices";

} // namespace

bool NoticeShown(const std::filesystem::path& file, std::string_view notice)
{
    const Result<IniFile> config = IniFile::Load(file, CodePage::Windows1252);
    return config && config->GetString(kNoticesSection, notice, "") == "1";
}

Status RememberNoticeShown(const std::filesystem::path& file, std::string_view notice)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return MakeError(error,
                         "cannot create " + QuotePath(file.parent_path()) + ": " + error.message());
    }
    Result<IniFile> loaded = IniFile::Load(file, CodePage::Windows1252);
    IniFile config = loaded ? std::move(*loaded) : IniFile(TextEncoding::Ansi);
    if (Status set = config.SetString(kNoticesSection, notice, "1"); !set) {
        return set;
    }
    return config.Save(file);
}

} // namespace bexlan
