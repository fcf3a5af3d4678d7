/*
 * Keeps the library's macro file path, its name file path and the profile's MacroFilePath in step
 * when a macro file is opened, saved under a new name, or named by a loaded profile.
 */
#include "dispatch/file_rules.h"

namespace bexlan {

Status OpenMacroFile(MacroLibrary& library, SettingsRecord& settings, const std::string& path,
                     CodePage ansi)
{
    // Both paths are kept so a failed load can put them back exactly.
    const std::string oldMacroPath = library.MacroFilePath;
    const std::string oldNamePath = library.MacroNameFilePath;
    Status status = LoadMacroLibrary(library, path, ansi);
    if (!status) {
        library.MacroFilePath = oldMacroPath;
        library.MacroNameFilePath = oldNamePath;
        return status;
    }
    // Only a successful load makes the profile name the new file.
    settings.MacroFilePath = library.MacroFilePath;
    return status;
}

void AdoptMacroFile(MacroLibrary& library, SettingsRecord& settings, const std::string& path)
{
    library.MacroFilePath = path;
    library.MacroNameFilePath = MacroNameFilePathFor(library.MacroFilePath);
    settings.MacroFilePath = library.MacroFilePath;
}

void FollowProfileMacroFile(MacroLibrary& library, const SettingsRecord& settings)
{
    if (library.MacroFilePath == settings.MacroFilePath) {
        return;
    }
    library.MacroFilePath = settings.MacroFilePath;
    // An empty path gives an empty name path instead of one derived from nothing.
    library.MacroNameFilePath =
        library.MacroFilePath.empty() ? std::string() : MacroNameFilePathFor(library.MacroFilePath);
}

} // namespace bexlan
