#include "cli/cli_profiles.h"

#include <string>

#include "formats/macro_file.h"
#include "formats/profile.h"

namespace bexlan {

std::optional<LoadedProfile> LoadProfileFile(CliSession& session, const std::filesystem::path& path,
                                             int& exitCode)
{
    // Read like the window reads it: in the language of its keys, --lang on a tie.
    const Result<ProfileDocument> profile = ReadProfile(path, session.profileWriteLanguage());
    if (!profile) {
        exitCode = session.fail(ExitBadInput, profile.message());
        return std::nullopt;
    }
    LoadedProfile loaded;
    loaded.language = profile->language;
    ResetToDefaults(loaded.record);
    ClearKeysAndMacros(loaded.record);
    ApplyProfile(profile->document, loaded.language, 0, loaded.record, loaded.library);
    return loaded;
}

int SaveProfileFiles(CliSession& session, SettingsRecord& record, MacroLibrary& library,
                     const std::filesystem::path& profilePath,
                     const std::optional<std::filesystem::path>& macrosPath)
{
    if (macrosPath) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*macrosPath, error);
        const std::string macroFile = (error ? *macrosPath : absolute).string();
        library.MacroFilePath = macroFile;
        library.MacroNameFilePath = MacroNameFilePathFor(macroFile);
        switch (SaveMacroLibrary(library)) {
        case MacroSaveStatus::Saved:
            break;
        case MacroSaveStatus::NoPath:
        case MacroSaveStatus::MacroFileFailed:
            return session.fail(ExitDeviceFailure, "cannot write macro file " + macroFile);
        case MacroSaveStatus::NameFileFailed:
            return session.fail(ExitDeviceFailure,
                                "cannot write name file " + library.MacroNameFilePath);
        }
        // The profile names its macro file, so loading it brings the macros back.
        record.MacroFilePath = macroFile;
    }
    std::error_code error;
    if (!SaveProfile(profilePath, record, session.profileWriteLanguage(), &error)) {
        return session.fail(ExitDeviceFailure, "cannot write profile " + profilePath.string() +
                                                   ": " + error.message());
    }
    return ExitSuccess;
}

} // namespace bexlan
