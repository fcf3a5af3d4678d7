#include "cli/cli_profiles.h"

#include <array>
#include <string>

#include "formats/atomic_file.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "text/text_codec.h"

namespace bexlan {
namespace {

constexpr std::array<Language, kLanguageCount> kLanguageOrder{
    Language::Turkish, Language::TraditionalChinese, Language::English};

int countKnownKeys(const IniFile& profile, Language language)
{
    int known = 0;
    const auto has = [&](const std::string& key) {
        return !key.empty() && profile.Value(kProfileSection, key).has_value();
    };
    for (int region = 0; region < kRegionCount; ++region) {
        known += has(std::string(LookupText(TextTable::RegionLabelTable, region, language)));
    }
    known += has(std::string(LookupText(TextTable::RegionLabelTable, kMacroFileLabel, language)));
    for (const int label : {kKeyComboLabel, kMacroImageLabel}) {
        const std::string base(LookupText(TextTable::RegionLabelTable, label, language));
        for (int button = 1; button <= kButtonCount; ++button) {
            known += has(base + std::to_string(button));
        }
    }
    return known;
}

} // namespace

Language DetectProfileLanguage(const IniFile& profile)
{
    Language best = kLanguageOrder[0];
    int bestCount = -1;
    for (const Language language : kLanguageOrder) {
        const int count = countKnownKeys(profile, language);
        if (count > bestCount) {
            best = language;
            bestCount = count;
        }
    }
    return best;
}

std::optional<LoadedProfile> LoadProfileFile(CliSession& session, const std::filesystem::path& path,
                                             int& exitCode)
{
    const std::optional<Language> chosen = session.options().language;
    Result<IniFile> document =
        IniFile::Load(path, CodePageForLanguage(chosen.value_or(Language::English)));
    if (!document) {
        exitCode = session.fail(ExitBadInput, "cannot read profile " + QuotePath(path) + ": " +
                                                  document.error().code.message());
        return std::nullopt;
    }
    if (!document->HasSection(kProfileSection)) {
        exitCode = session.fail(ExitBadInput, QuotePath(path) + " is not a profile: it has no [" +
                                                  std::string(kProfileSection) + "] section");
        return std::nullopt;
    }
    LoadedProfile loaded;
    loaded.language = chosen ? *chosen : DetectProfileLanguage(*document);
    if (!chosen && document->DecodedWithCodePage() && loaded.language != Language::English) {
        // A file without byte-order mark that is not UTF-8 is read again in the code page of
        // its language.
        document = IniFile::Load(path, CodePageForLanguage(loaded.language));
        if (!document) {
            exitCode = session.fail(ExitBadInput, "cannot read profile " + QuotePath(path) + ": " +
                                                      document.error().code.message());
            return std::nullopt;
        }
    }
    ResetToDefaults(loaded.record);
    ClearKeysAndMacros(loaded.record);
    const Status macros =
        ApplyProfile(*document, loaded.language, 0, loaded.record, loaded.library);
    if (!macros.ok()) {
        session.warn(QuotePath(path) + ": " + macros.message());
    }
    return loaded;
}

int SaveProfileFiles(CliSession& session, SettingsRecord& record, MacroLibrary& library,
                     const std::filesystem::path& profilePath,
                     const std::optional<std::filesystem::path>& macrosPath)
{
    std::optional<MacroLibraryFiles> macroFiles;
    if (macrosPath) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*macrosPath, error);
        const std::string macroFile = (error ? *macrosPath : absolute).string();
        library.MacroFilePath = macroFile;
        library.MacroNameFilePath = MacroNameFilePathFor(macroFile);
        auto built = BuildMacroLibraryFiles(library);
        if (!built) {
            return session.fail(ExitDeviceFailure, built.message());
        }
        macroFiles = std::move(*built);
        // The profile names its macro file, so loading it brings the macros back.
        record.MacroFilePath = macroFile;
    }
    const std::vector<uint8_t> profile =
        BuildProfile(record, session.profileWriteLanguage()).Serialize();
    // All or nothing: a profile must never point at macros that did not get written, nor
    // new macros replace old ones under a profile that stayed old.
    std::vector<FileToWrite> files;
    if (macroFiles) {
        files.push_back({*macrosPath, macroFiles->macroFile});
        files.push_back({MacroNameFilePathFor(macrosPath->string()), macroFiles->nameFile});
    }
    files.push_back({profilePath, profile});
    if (const Status saved = WriteFilesAtomically(files); !saved.ok()) {
        return session.fail(ExitDeviceFailure, saved.message());
    }
    return ExitSuccess;
}

} // namespace bexlan
