#pragma once

#include "core/macro_library.h"
#include "core/settings_record.h"
#include "formats/macro_file.h"
#include "text/text_codec.h"

#include <string>
#include <string_view>

namespace bexlan {

// What the open and save dialogs offer for one kind of file.
struct FileType {
    std::string_view defaultExtension; // without the dot; appended when the user types none
    std::string_view initialName;      // a wildcard name only preselects the filter
    std::string_view filterDescription;
    std::string_view filterPattern;
};

inline constexpr FileType kMacroFileType{"mac", "*.mac", "MACRO File (*.mac)", "*.mac"};
inline constexpr FileType kProfileFileType{"ini", "*.ini", "INI File (*.ini)", "*.ini"};

// Which macro file the library reads and writes, and which one a saved profile names.

// Reads the macro file at `path` into the library. A file that was read becomes the
// library's file, with its name file beside it, and the one a profile saved from now on
// names. A file that cannot be read or is no macro file changes nothing, its paths included,
// so a later Save cannot overwrite it with the library.
Status OpenMacroFile(MacroLibrary& library, SettingsRecord& settings, const std::string& path,
                     CodePage ansi);

// "Save as": `path` becomes the library's macro file, with its name file beside it, and the
// one a profile saved from now on names.
void AdoptMacroFile(MacroLibrary& library, SettingsRecord& settings, const std::string& path);

// After a profile was loaded: the macro file it names is the one Save writes to, also when
// it does not exist yet; a profile that names none leaves the library without a file.
void FollowProfileMacroFile(MacroLibrary& library, const SettingsRecord& settings);

} // namespace bexlan
