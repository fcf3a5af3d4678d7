#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "cli/cli_session.h"
#include "core/macro_library.h"
#include "core/settings_record.h"

namespace bexlan {

struct LoadedProfile {
    SettingsRecord record;
    MacroLibrary library;
    Language language = Language::Turkish;
};

// Before a command reads or writes `paths`: finishes the interrupted saves of their folders
// (FinishInterruptedSaves), each told in one line on the error stream.
void FinishInterruptedSavesOf(CliSession& session, std::span<const std::filesystem::path> paths);

// Reads a profile for a command in the language whose labels name the most of its keys
// (ReadProfile; the --lang language, Turkish with "auto", on a tie). A missing, unreadable
// or foreign file is an error here (the program would fall back to the defaults). Settings
// it lacks take the factory profile's values; they, values out of range and macros the
// profile names that cannot be loaded are a warning. Interrupted saves of the profile and
// of its macro file are finished first. On the heap: a library is large.
Result<std::unique_ptr<LoadedProfile>> LoadProfileFile(CliSession& session,
                                                       const std::filesystem::path& path);

// Saves the record as a profile. With `macrosPath` the library is saved there too (with its
// name file), all files or none, and the profile refers to it. Interrupted saves of those
// files are finished first.
Status SaveProfileFiles(CliSession& session, SettingsRecord& record, MacroLibrary& library,
                        const std::filesystem::path& profilePath,
                        const std::optional<std::filesystem::path>& macrosPath);

} // namespace bexlan
