#include "cli/cli_profiles.h"

#include <string>

#include "formats/atomic_file.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "formats/save_recovery.h"

namespace bexlan {

void FinishInterruptedSavesOf(CliSession& session, std::span<const std::filesystem::path> paths)
{
    for (const RecoveredSave& recovered : FinishInterruptedSaves(paths)) {
        session.warn(RecoveredSaveMessage(recovered));
    }
}

Result<std::unique_ptr<LoadedProfile>> LoadProfileFile(CliSession& session,
                                                       const std::filesystem::path& path)
{
    for (const RecoveredSave& recovered :
         FinishInterruptedProfileSaves(path, session.profileWriteLanguage())) {
        session.warn(RecoveredSaveMessage(recovered));
    }
    // Read like the window reads it: in the language of its keys, --lang on a tie.
    const Result<ProfileDocument> profile = ReadProfile(path, session.profileWriteLanguage());
    if (!profile) {
        return profile.error();
    }
    auto loaded = std::make_unique<LoadedProfile>();
    loaded->language = profile->language;
    // What the profile leaves out is the factory profile's, as in the window.
    const SettingsRecord factory =
        ReadFactoryRecord(session.paths().factoryProfile(), session.profileWriteLanguage());
    loaded->record = factory;
    const ProfileApplied applied = ApplyProfile(profile->document, loaded->language, 0, factory,
                                                loaded->record, loaded->library);
    if (applied.repairs.any()) {
        session.warn(QuotePath(path) + ": " +
                     DescribeProfileRepairs(applied.repairs, session.messageLanguage()));
    }
    if (applied.macroError) {
        session.warn(QuotePath(path) +
                     ": the macros of the profile were not loaded: " + applied.macroError->message);
    }
    return loaded;
}

Status SaveProfileFiles(CliSession& session, SettingsRecord& record, MacroLibrary& library,
                        const std::filesystem::path& profilePath,
                        const std::optional<std::filesystem::path>& macrosPath)
{
    std::vector<std::filesystem::path> paths = {profilePath};
    if (macrosPath) {
        paths.push_back(*macrosPath);
    }
    FinishInterruptedSavesOf(session, paths);
    std::optional<MacroLibraryFiles> macroFiles;
    if (macrosPath) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*macrosPath, error);
        const std::string macroFile = (error ? *macrosPath : absolute).string();
        library.MacroFilePath = macroFile;
        library.MacroNameFilePath = MacroNameFilePathFor(macroFile);
        auto built = BuildMacroLibraryFiles(library);
        if (!built) {
            return built.error();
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
    return WriteFilesAtomically(files);
}

} // namespace bexlan
